// Known SHA-1 answers, shared by the portable digest's tests and the desktop
// adapter's: the FIPS 180 examples, then lengths on both sides of the block
// and padding boundaries (sha1sum computed them), then raw bytes.
#pragma once

#include <string>
#include <vector>

namespace vimbo::test {

struct DigestVector {
    std::string label;
    std::string message;
    std::string sha1;
};

inline std::vector<DigestVector> digest_vectors() {
    return {
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"448-bit message", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a million 'a'", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // 55 bytes still take their padding in one block, 56 need a second.
        {"55 'a'", std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {"56 'a'", std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {"63 'a'", std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {"64 'a'", std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {"65 'a'", std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {"119 'a'", std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {"120 'a'", std::string(120, 'a'), "f34c1488385346a55709ba056ddd08280dd4c6d6"},
        // Bytes with the high bit set and a zero byte are digested as they are.
        {"raw bytes", std::string("\x00\xff\x80", 3), "e4bc8a01806054986edd720593bc12f760eca5b9"},
    };
}

}  // namespace vimbo::test
