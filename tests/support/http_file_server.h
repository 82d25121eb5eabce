#ifndef TESTS_SUPPORT_HTTP_FILE_SERVER_H
#define TESTS_SUPPORT_HTTP_FILE_SERVER_H

// Python's http.server on 127.0.0.1 serving a folder, for the updater and
// soundpack tests; and lists compressed by Python's gzip and zlib modules.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_helpers.h"

class http_file_server
{
 public:
  int port = 0;
  std::string request_log;

  // Serves folder; scratch holds the port file and the request log.
  http_file_server(const std::string &folder, const std::string &scratch)
  {
    std::string port_file = scratch + "/server.port";
    request_log = scratch + "/requests.log";
    write_file(request_log, "");
    std::string script = std::string(BRENMOOR_SOURCE_DIR) + "/tests/network/file_updater_server.py";
    pid = fork();
    if (pid == 0)
    {
      execlp("python3", "python3", script.c_str(), folder.c_str(), port_file.c_str(), request_log.c_str(),
             (char *)nullptr);
      _exit(127);
    }
    // A busy machine may take many seconds to start the interpreter: wait
    // for the port, not a count of short sleeps.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (port == 0 && std::chrono::steady_clock::now() < deadline)
    {
      std::string text = read_file(port_file);
      if (!text.empty())
        port = atoi(text.c_str());
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~http_file_server()
  {
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::vector<std::string> requests() const
  {
    std::vector<std::string> out;
    std::istringstream in(read_file(request_log));
    for (std::string line; std::getline(in, line);)
      out.push_back(line);
    return out;
  }

 private:
  pid_t pid = -1;
  http_file_server(const http_file_server &) = delete;
  http_file_server &operator=(const http_file_server &) = delete;
};

// Writes text compressed with a gzip ("gzip") or zlib ("zlib") header to path.
inline int write_compressed_list(const std::string &path, const std::string &text, const std::string &kind)
{
  std::string plain = path + ".plain";
  write_file(plain, text);
  std::string code = kind == "gzip" ? "import gzip,sys; d=open(sys.argv[1],'rb').read(); "
                                      "open(sys.argv[2],'wb').write(gzip.compress(d))"
                                    : "import zlib,sys; d=open(sys.argv[1],'rb').read(); "
                                      "open(sys.argv[2],'wb').write(zlib.compress(d))";
  std::string command = "python3 -c \"" + code + "\" '" + plain + "' '" + path + "'";
  int status = system(command.c_str());
  unlink(plain.c_str());
  return status == 0;
}

#endif
