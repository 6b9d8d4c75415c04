// A RunProgram helper for the end-to-end tests: answers each request "detail data"
// with a DynamicLoad procedural of the hair procedural for the hair file named by the
// data, so that expanding one procedural runs the next.
#include <cstdio>
#include <string>

int main() {
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        std::string request(line);
        if (!request.empty() && request.back() == '\n') request.pop_back();
        const std::string hairFile = request.substr(request.find(' ') + 1);
        std::printf("Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"%s\"] [-100 100 -100 100 -100 100]\n%c",
                    hairFile.c_str(), 0377);
        std::fflush(stdout);
    }
    return 0;
}
