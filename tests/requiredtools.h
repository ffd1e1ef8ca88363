#pragma once

// What a test needs of the machine beyond the build's own packages. Where it is missing the whole
// test is skipped, with ctest's skip code and the Debian package to install, rather than failing
// on the missing tool; scripts/setup --tests installs them all.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace RequiredTools {

inline constexpr int SkipCode = 77;

[[noreturn]] inline void skipFor(const char *what, const char *package)
{
    std::printf("SKIP: needs %s, from the Debian package %s: install it with "
                "scripts/install-packages --tests\n",
        what, package);
    std::fflush(stdout);
    std::exit(SkipCode);
}

} // namespace RequiredTools

inline void requireProgram(const char *program, const char *package)
{
    if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
        RequiredTools::skipFor(program, package);
}

inline void requireFile(const char *path, const char *package)
{
    if (!QFileInfo::exists(QString::fromLatin1(path)))
        RequiredTools::skipFor(path, package);
}

// A module of Debian's own Python, which the tests run whatever python3 comes first on the path.
inline void requirePythonModule(const char *module, const char *package)
{
    requireFile("/usr/bin/python3", "python3");
    const int status = QProcess::execute(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import ") + QString::fromLatin1(module)});
    if (status != 0)
        RequiredTools::skipFor(module, package);
}
