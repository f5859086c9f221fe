/*
 * Qt Test runs each private slot below as a test case of its own, in the order of declaration.
 */
#pragma once

#include <QObject>

class ForceVectorDlgTest : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningShowsZerosAndTheBoxTicked();
    void okValuesCarryOverAndTheBoxIsTickedAgain();
    void cancelKeepsEveryField();
    void textsThatAreNoNumberKeepTheField();
    void nodeAndStepFieldsTakeDigitsOnly();
    void refusesAForceBeyondTheFloatRange();
    void negativeForcesAreShownWhole();
};
