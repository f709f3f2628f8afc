// Runs as one copy of a program named by its argument: if admitted, prints
// "admitted" and holds the lock until a line (or the end) comes on its input;
// otherwise ends at once, silently, with status 0.
#include "toolkit/single_instance.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const lumetra::SingleInstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.admitted())
        return 0;
    std::cout << "admitted" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
