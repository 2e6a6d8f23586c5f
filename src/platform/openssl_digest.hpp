// The desktop digest: SHA-1 from OpenSSL's libcrypto.
#pragma once

#include <string>
#include <string_view>

#include "core/ports.hpp"

namespace vimbo {

class OpenSslDigest final : public Digest {
public:
    std::string sha1_hex(std::string_view bytes) const override;
};

}  // namespace vimbo
