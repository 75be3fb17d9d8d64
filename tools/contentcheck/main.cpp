// contentcheck [DIR]: checks the content under DIR (the project's content/ by default) as the
// game would use it, prints each problem, and exits non-zero if there was any.
#include "tools/contentcheck/ContentCheck.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::fprintf(stderr, "usage: contentcheck [CONTENT_DIR]\n");
        return 2;
    }
    std::string dir = argc == 2 ? argv[1] : QUORVEL_CONTENT_DIR;
    contentcheck::Report report = contentcheck::Check(dir);
    for (const std::string& line : report.problems)
        std::printf("%s\n", line.c_str());
    size_t problems = report.problems.size();
    std::printf("%s: %zu assets, %zu scenes, %zu problem%s\n", dir.c_str(), report.assets, report.scenes,
                problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
