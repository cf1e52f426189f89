/*
 * Runs ScaledWindowTest under a QApplication, which its widgets need to exist first.
 */
#include "tests/assets/scaled_window_test.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScaledWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
