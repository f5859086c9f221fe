/*
 * Runs three test classes in turn under one QApplication, each in its own block so that its object
 * is gone before the next one is made.
 */
#include "DialogFitTest.h"
#include "ForceVectorDlgTest.h"
#include "ParameterDlgTest.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    {
        ParameterDlgTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ForceVectorDlgTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        DialogFitTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    // The sum is reduced to 0 or 1 because an exit status may keep only its low eight bits: 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
