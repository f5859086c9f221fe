#pragma once

#include <QObject>

class ParameterDlgTest : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningShowsTheDefaults();
    void longNumbersAreShownWhole();
    void controlsArePlacedInDialogUnits();
    void okStoresTheFieldsAndTheNextOpeningShowsThem();
    void cancelKeepsEveryValue();
    void defaultsAreWrittenAndShownAtOnce();
    void textsThatAreNoNumberKeepTheValue_data();
    void textsThatAreNoNumberKeepTheValue();
    void readsAtMostNinetyNineCharacters();
    void sizeFieldsTakeDigitsOnly();
    void refusesValuesTheSimulationCannotUse_data();
    void refusesValuesTheSimulationCannotUse();
};
