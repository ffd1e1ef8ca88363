// The floor the close of Kestra is held to: one atomic replacement of a 400-byte file (a temporary
// file beside it, written, synced, renamed over it, the folder synced), in a program of its own.
//
//     atomicwrite <folder>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folderPath = argv[1];
    const std::string content(400, 'k');
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int file
        = openat(folder, "atomic.ini.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool done = folder >= 0 && file >= 0
        && write(file, content.data(), content.size()) == ssize_t(content.size())
        && fsync(file) == 0 && renameat(folder, "atomic.ini.tmp", folder, "atomic.ini") == 0
        && fsync(folder) == 0;
    if (file >= 0)
        close(file);
    if (folder >= 0)
        close(folder);
    return done ? 0 : 1;
}
