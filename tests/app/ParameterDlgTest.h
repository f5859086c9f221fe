/*
 * Declares the dialog's tests as private slots, which Qt Test finds through the meta-object and
 * runs in the order declared here.
 */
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
    void grabRadiusReachesTheHand();
    /* Not a test of its own: Qt Test calls it to build the rows for the slot without "_data", so
       the two names must be changed together. */
    void textsAreReadWithAPointOrAComma_data();
    void textsAreReadWithAPointOrAComma();
    void textsThatAreNoNumberAreRefusedNamingTheField_data();
    void textsThatAreNoNumberAreRefusedNamingTheField();
    void negativeSpringConstantOrDampingIsTakenAfterAWarning();
    void showsTheStabilityEstimateOfTheChosenIntegrator();
    void stabilityWarningShowsTellingDigits();
    void readsAtMostNinetyNineCharacters();
    void sizeFieldsTakeDigitsOnly();
    void refusesValuesTheSimulationCannotUse_data();
    void refusesValuesTheSimulationCannotUse();
    void materialChoiceReachesTheParameters();
};
