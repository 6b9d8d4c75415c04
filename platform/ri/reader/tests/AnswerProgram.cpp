// A RunProgram helper for the tests. Each request line "detail data" is answered with
// RIB ending in the byte 0377; how it answers depends on its one argument:
//   ascii   Sphere <data> -1 1 360, as text
//   binary  Translate with a float whose bytes hold 0377, in binary RIB, then Sphere
//   silent  reads the request and never answers
//   broken  answers half a request and exits with status 3
//   deaf    closes its input unread, then answers and exits
//   trickle writes '#' every tenth of a second for ever, never ending its answer
//   flood   writes spheres for ever, as fast as they are read
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

void answer(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc(0377, stdout);
    std::fflush(stdout);
}

std::string binaryTranslate() {
    // 0.99999994f is 0x3f7fffff: two 0377 bytes inside one operand.
    const unsigned char code[] = {0314, 1, 0231, 'T',  'r',  'a',  'n',  's',  'l', 'a',  't', 'e',
                                  0246, 1, 0244, 0x3f, 0x7f, 0xff, 0xff, 0200, 2,   0200, 3};
    return std::string(reinterpret_cast<const char*>(code), sizeof code);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "ascii";
    if (mode == "deaf") {
        close(STDIN_FILENO);
        answer("Sphere 1 -1 1 360\n");
        return 0;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        std::string request(line);
        if (!request.empty() && request.back() == '\n') request.pop_back();
        const std::string data = request.substr(request.find(' ') + 1);
        if (mode == "ascii") {
            answer("Sphere " + data + " -1 1 360\n");
        } else if (mode == "binary") {
            answer(binaryTranslate() + "\nSphere " + data + " -1 1 360");
        } else if (mode == "silent") {
            sleep(60);
            return 0;
        } else if (mode == "trickle") {
            for (;;) {
                std::fputc('#', stdout);
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        } else if (mode == "flood") {
            for (;;) std::fputs("Sphere 1 -1 1 360\n", stdout);
        } else if (mode == "broken") {
            std::fputs("Sphere 1 -1", stdout);
            std::fflush(stdout);
            return 3;
        }
    }
    return 0;
}
