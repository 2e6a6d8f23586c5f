#include "postgres_cluster.hpp"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace vimbo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnprivilegedUser = "nobody";
constexpr const char* kSuperuser = "vimbo";
constexpr int kFirstPort = 20000;
constexpr int kPortSpan = 20000;
constexpr int kStartSeconds = 60;

// The newest Debian PostgreSQL's programs: /usr/lib/postgresql/<n>/bin.
std::string postgres_bin() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        if (fs::exists(e.path() / "bin" / "initdb")) found.push_back(e.path() / "bin");
    }
    if (found.empty()) return "";
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::atoi(a.parent_path().filename().c_str()) <
               std::atoi(b.parent_path().filename().c_str());
    });
    return found.back().string();
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string tail_of(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

int port_of_this_process() {
    return kFirstPort + static_cast<int>(getpid()) % kPortSpan;
}

}  // namespace

PostgresCluster::PostgresCluster() {
    bin_ = postgres_bin();
    if (bin_.empty()) {
        problem_ = "no PostgreSQL programs under /usr/lib/postgresql/*/bin (Debian's postgresql)";
        return;
    }
    char pattern[] = "/tmp/vimbo-pg-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        problem_ = "cannot make a temporary folder";
        return;
    }
    folder_ = pattern;
    // PostgreSQL refuses to run as root: the cluster belongs to nobody.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam(kUnprivilegedUser);
        if (pw == nullptr || chown(folder_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            problem_ = "running as root and cannot hand a folder to the user nobody";
            return;
        }
        user_ = kUnprivilegedUser;
    }
    const std::string data = folder_ + "/data";
    const std::string init =
        run_as_owner(quoted(bin_ + "/initdb") + " -D " + quoted(data) + " -U " + kSuperuser +
                     " -A trust -E UTF8 --locale=C --no-sync");
    if (!init.empty()) {
        problem_ = "initdb failed: " + init;
        return;
    }
    const std::string options = "-c listen_addresses='' -k " + folder_ + " -p " +
                                std::to_string(port_of_this_process()) + " -c fsync=off";
    const std::string start =
        run_as_owner(quoted(bin_ + "/pg_ctl") + " -D " + quoted(data) + " -l " +
                     quoted(folder_ + "/server.log") + " -w -t " + std::to_string(kStartSeconds) +
                     " -o " + quoted(options) + " start");
    if (!start.empty()) {
        problem_ = "pg_ctl start failed: " + start + tail_of(folder_ + "/server.log");
        return;
    }
    started_ = true;
}

PostgresCluster::~PostgresCluster() {
    if (started_) {
        run_as_owner(quoted(bin_ + "/pg_ctl") + " -D " + quoted(folder_ + "/data") +
                     " -m immediate -w stop");
    }
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

std::string PostgresCluster::run_as_owner(const std::string& command) const {
    const std::string log = folder_ + "/command.log";
    std::string cmd = "cd " + quoted(folder_) + " && ";
    if (!user_.empty()) cmd += "runuser -u " + user_ + " -- ";
    cmd += command + " >" + quoted(log) + " 2>&1";
    if (std::system(cmd.c_str()) == 0) return "";
    const std::string why = tail_of(log);
    return why.empty() ? "the command failed" : why;
}

std::string PostgresCluster::new_database() {
    const std::string base = "host=" + folder_ + " port=" + std::to_string(port_of_this_process()) +
                             " user=" + kSuperuser;
    const std::string name = "scores" + std::to_string(++databases_);
    PGconn* c = PQconnectdb((base + " dbname=postgres").c_str());
    if (c != nullptr && PQstatus(c) == CONNECTION_OK) {
        PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
    }
    PQfinish(c);
    return base + " dbname=" + name;
}

}  // namespace vimbo::test
