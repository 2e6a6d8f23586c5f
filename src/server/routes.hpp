// The service's routes: cpp-httplib's server with its handlers, fed with the
// requests the front has read whole. httplib never reads from a socket here;
// it parses the request from memory and writes the reply on the connection.
#pragma once

#include <httplib.h>

#include "server/front.hpp"

namespace vimbo::server {

class Routes : public httplib::Server {
public:
    // Answers one request; true when the connection may carry another.
    bool answer(const Arrived& arrived);
};

}  // namespace vimbo::server
