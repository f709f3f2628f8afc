// Runs as one copy of a program named by its first argument: if admitted,
// prints "admitted" and holds the lock until a line (or the end) comes on its
// input; otherwise ends at once, silently, with status 0. With "spawn" as its
// second argument, an admitted copy first starts a program of its own that
// outlives it (sleep), and prints "admitted <its process id>".
#include "toolkit/single_instance.h"

#include <unistd.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool spawn = argc == 3 && std::string(argv[2]) == "spawn";
    if (argc != 2 && !spawn)
        return 2;
    const lumetra::SingleInstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.admitted())
        return 0;
    std::cout << "admitted";
    if (spawn) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::cout << ' ' << child;
    }
    std::cout << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
