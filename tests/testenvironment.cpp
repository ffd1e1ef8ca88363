// Linked into every test: the environment ctest gives the tests is set before the test's main
// runs, so that a test started by hand behaves as under ctest. A platform chosen on purpose (to
// watch a test on the desktop) is kept.

#include <QByteArray>

namespace {

void setTestEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(setTestEnvironment)
