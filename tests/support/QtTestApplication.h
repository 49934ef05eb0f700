#pragma once

#include <QApplication>

namespace testing_support {

/// The one QApplication of a test program, made on first use and kept to the end.
inline QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "zarvo-tests";
    static char* argv[] = { name, nullptr };
    static auto* application = new QApplication(argc, argv);
    return *application;
}

} // namespace testing_support
