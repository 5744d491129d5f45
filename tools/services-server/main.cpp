// The local services server: the maker's function, manage, time and switch servers on one port.
#include "AdServer.h"
#include "CloudStoreServer.h"
#include "ServicesServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A signal handler can portably do little more than set a flag of this type. volatile makes main's
// wait loop read it afresh on every turn.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

void printUsage(FILE* out)
{
  std::fprintf(out,
               "usage: vorn-services-server [--host ADDRESS] [--port N] [--db FILE] [--fail MODE[:VALUE][@PATH]]...\n"
               "                            [--ad-port N --ad-videos FOLDER] [--cloud-port N] [--help]\n"
               "  --ad-port: the ad and log-monitor servers, handing out sandbox_ad.mp4 of FOLDER;\n"
               "  their salts come from VORN_AD_SALT and VORN_AD_SIGN_SALT\n"
               "  --cloud-port: the cloud user store, kept in memory\n"
               "  the keys and salt come from VORN_WEB_SIGNING_KEYS and VORN_WEB_LOGIN_SALT\n"
               "  MODE: hang, abort, http, not-json, no-status, status, slow, lost; VALUE: http a status\n"
               "  100..599, slow and hang 0..600000 ms, status a whole number, the others none\n"
               "  port 0 or none picks a free one; bad options end with status 2\n");
}

// A refused option: named with its value on standard error, then the usage; status 2.
// Empty when the server can keep its state at path; else why not.
std::string databaseFault(const std::string& path, const std::string& folder)
{
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "is a folder, not a database file";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    // An empty file skips the header check, since SQLite starts a new database in one. A path
    // where nothing exists yet skips this whole block and only needs a usable folder.
    if (info.st_size > 0) {
      char header[16] = {};
      std::FILE* file = std::fopen(path.c_str(), "rb");
      const size_t read = file ? std::fread(header, 1, sizeof header, file) : 0;
      if (file) std::fclose(file);
      // The literal has 15 characters, so comparing 16 bytes takes in its closing zero byte, which
      // a SQLite 3 header also has. A file shorter than 16 bytes, or one that cannot be opened
      // (read is 0), is refused before the comparison.
      if (read != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return "is not a database file";
    }
    if (access(path.c_str(), R_OK | W_OK) != 0) return "cannot be read and written";
  }
  // The folder matters even for an existing file: SQLite creates its journal beside the database,
  // and creating a file needs both write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "is in a folder that cannot be written";
  return {};
}

// Returns the exit status so that main can report and leave in one statement.
int refuse(const std::string& what)
{
  std::fprintf(stderr, "vorn-services-server: %s\n", what.c_str());
  printUsage(stderr);
  return 2;
}

// A port is a whole number from 0 to 65535, nothing around it.
bool portOf(const std::string& text, int& port)
{
  // At most five digits keeps the number at 99999 or below, so atoi cannot overflow. Signs, spaces
  // and an empty text fail here too.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::atoi(text.c_str());
  // 70000 passes the digit check and fails here with port already overwritten, so a caller must
  // not use port after false.
  return port <= 65535;
}

}  // namespace

// Ends with 0 after --help or a stop signal, 1 when a server cannot start and 2 for bad options.
// All options are checked before the first server starts.
int main(int argc, char** argv)
{
  services::Settings settings = services::Settings::fromEnvironment();
  std::string host = "127.0.0.1";
  int port = 0;
  std::vector<services::Fault> faults;
  // -1 means the server was not asked for; 0 cannot say that, as it asks for a free port.
  int adPort = -1;
  int cloudPort = -1;
  std::string adVideos;
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      // Only noted here, so a bad option later on the line is still refused with status 2 instead
      // of being hidden by the help.
      help = true;
      continue;
    }
    const bool known = flag == "--host" || flag == "--port" || flag == "--db" || flag == "--ad-port" || flag == "--cloud-port" ||
                       flag == "--ad-videos" || flag == "--fail";
    if (!known) return refuse("unknown option '" + flag + "'");
    if (i + 1 >= argc) return refuse(flag + " needs a value");
    // The next argument is taken whatever it looks like: in "--port --help" the value is "--help",
    // which portOf refuses.
    const std::string value = argv[++i];
    if (flag == "--host") {
      host = value;
    } else if (flag == "--port") {
      if (!portOf(value, port)) return refuse("--port '" + value + "' needs a port number from 0 to 65535");
    } else if (flag == "--db") {
      const size_t slash = value.find_last_of('/');
      // Keeping the slash makes "/a.db" give "/" rather than an empty folder; a bare "a.db" gives
      // ".".
      const std::string folder = slash == std::string::npos ? "." : value.substr(0, slash + 1);
      if (value.empty() || access(folder.c_str(), F_OK) != 0) {
        return refuse("--db '" + value + "' is in a folder that does not exist");
      }
      if (const std::string why = databaseFault(value, folder); !why.empty()) {
        return refuse("--db '" + value + "' " + why);
      }
      settings.databasePath = value;
    } else if (flag == "--ad-port") {
      if (!portOf(value, adPort)) return refuse("--ad-port '" + value + "' needs a port number from 0 to 65535");
    } else if (flag == "--cloud-port") {
      if (!portOf(value, cloudPort)) return refuse("--cloud-port '" + value + "' needs a port number from 0 to 65535");
    } else if (flag == "--ad-videos") {
      adVideos = value;
    } else {
      const auto fault = services::parseFault(value);
      if (!fault) return refuse("--fail '" + value + "' needs MODE[:VALUE][@PATH], MODE one of hang, abort, http, not-json, no-status, status, slow, lost, and VALUE in its range");
      faults.push_back(*fault);
    }
  }
  if (help) {
    printUsage(stdout);
    return 0;
  }
  if (adPort >= 0 && adVideos.empty()) {
    return refuse("--ad-port needs --ad-videos FOLDER");
  }
  services::ServicesServer server(settings);
  if (!server.start(host, port)) {
    std::fprintf(stderr, "vorn-services-server: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  for (const auto& fault : faults) server.addFault(fault);
  // Prints the port the server reports, because the requested one may have been 0.
  std::printf("vorn-services-server listening on http://%s:%d/\n", host.c_str(), server.port());
  auto environment = [](const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return std::string(value ? value : "");
  };
  services::AdServer ads({environment("VORN_AD_SALT"), environment("VORN_AD_SIGN_SALT"), adVideos});
  if (adPort >= 0) {
    if (adVideos.empty() || !ads.start(host, adPort)) {
      std::fprintf(stderr, "vorn-services-server: the ad server needs --ad-videos and a free port\n");
      return 1;
    }
    // Built only after start(), when the port in baseUrl() is settled even if 0 was asked for.
    const std::string ad = "{\"adId\":1,\"sortId\":1,\"videoUrl\":\"" + ads.baseUrl() +
                           "/video/sandbox_ad.mp4\",\"bannerUrl\":\"" + ads.baseUrl() +
                           "/card/1\",\"iosDownloadUrl\":\"\",\"game\":\"sandbox\",\"sec\":\"3\",\"orientation\":2}";
    ads.setAd(ad);
    ads.setAds("[" + ad + "]");
    std::printf("ad server listening on %s/\n", ads.baseUrl().c_str());
  }
  services::CloudStoreServer cloud;
  if (cloudPort >= 0) {
    if (!cloud.start(host, cloudPort)) {
      std::fprintf(stderr, "vorn-services-server: cannot listen for the cloud store on %s:%d\n", host.c_str(), cloudPort);
      return 1;
    }
    std::printf("cloud store listening on %s/\n", cloud.baseUrl().c_str());
  }
  // Output to a pipe or file is usually held in a buffer, and main now waits without printing; a
  // script reading the ports would otherwise see nothing.
  std::fflush(stdout);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  while (!stopRequested) pause();
  // All three are stopped whatever was asked for, so stop() on the cloud and ad servers must also
  // cope with one that never started.
  cloud.stop();
  ads.stop();
  server.stop();
  return 0;
}
