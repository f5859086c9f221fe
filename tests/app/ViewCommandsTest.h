/*
 * Declares a Qt Test class whose private slots the framework finds through the meta-object and
 * calls in declaration order, with init() before and cleanup() after every test function or data
 * row.
 */
#pragma once

#include <QObject>

class ViewCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changedConstantsUpdateTheMeshInPlace();
    void changedSizeRebuildsAndStopsTheWorker();
    void untickedDiagonalsRebuildWithoutThem();
    void diagonalComparesWithTheSettingBeforeTheDialog();
    void cancelOnlyRedraws();
    void fileMeshTakesTheConstantsWhateverTheSizes();
    /* Fills the table for the slot of the same name, which then runs once per row. */
    void importedBodyKeepsItsConstantsButTheChangedOnes_data();
    void importedBodyKeepsItsConstantsButTheChangedOnes();
    void forceVectorGoesOnTheAddressedNode();
    void forceVectorOnFileMeshGoesOnNodeZero();
    void forceVectorNeverReachesAMissingNode();
    void cancelledForceVectorChangesNothing();

    void rotationEndsWithTurnedCubeAndNoFloor();
    void crashKeepsOneFloorAndRotationRemovesIt();
    void gallBladderShakesTheShippedMesh();
    void missingGallBladderFileShakesTheLattice();
};
