// The window tests need one QApplication for the whole run, on the main
// thread, and no display.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
// Painting and saving pictures hand image memory to Qt's own pooled threads
// through synchronisation inside the (uninstrumented) Qt libraries, which the
// race detector cannot see. The detector sees Qt's memory only through the
// C library calls Qt makes (memmove, new, delete); those are left out, while
// every access of our own code, on any thread, stays checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n";
}
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
