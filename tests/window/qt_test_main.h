// main() for the window tests: a QApplication on the offscreen platform unless the
// environment names another, then the test class's slots.
#pragma once

#include <QApplication>
#include <QtTest>

#define GLYPHDOT_QTEST_MAIN(TestClass)                                                 \
  int main(int argc, char* argv[]) {                                                   \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                      \
    TestClass test;                                                                    \
    return QTest::qExec(&test, argc, argv);                                            \
  }
