#pragma once

#include "session/Session.h"
#include "session/worker/EnergyHistory.h"

#include <QDockWidget>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

class QChart;
class QCheckBox;
class QLineSeries;
class QLogValueAxis;
class QMainWindow;
class QValueAxis;

// The dockable panel "Energie": kinetic, spring and total energy of the mesh
// over the last 60 s of simulated time, drawn with Qt Charts.
//
// Window thread only. While shown the session keeps the energy curve and the
// panel polls it ten times a second, redrawing only when it changed; hidden,
// no sums are computed at all, and showing it starts a new curve. A curve ended by a non-finite
// value stops at its last finite point and the chart says when the values stopped being finite.
//
// The energy axis is linear at first; a check box makes it logarithmic, where
// the exponential growth before a blow-up shows as a straight climb long
// before it shows on the linear axis. The logarithmic axis leaves out zeros
// and negative values. The linear axis always spans 0 and at least
// kMinimumSpan, so a body at rest draws as a line at 0.
//
// While the session compares two integrators ("Vergleichen"), the panel
// shows the total of each body in its own colour, named after its
// integrator, instead of the three curves of one body.
class CEnergyPanel : public QDockWidget {
    Q_OBJECT
public:
    // Poll interval, ms.
    static constexpr int kRefreshMs = 100;
    // Smallest span of the linear energy axis, model units.
    static constexpr double kMinimumSpan = 1e-6;

    CEnergyPanel(CSession& session, QWidget* parent = nullptr);

    // Takes over the history's current curve now (also done by the timer).
    void Refresh();
    // Linear or logarithmic energy axis (the check box "logarithmisch").
    void SetLogarithmic(bool logarithmic);
    bool IsLogarithmic() const;

    QChart* Chart() const { return m_chart; }
    QLineSeries* KineticSeries() const { return m_kinetic; }
    QLineSeries* SpringSeries() const { return m_spring; }
    QLineSeries* TotalSeries() const { return m_total; }
    // The compared copy's total; hidden while nothing is compared.
    QLineSeries* ComparedTotalSeries() const { return m_comparedTotal; }
    // The weight's potential (total less kinetic and stored energy); shown
    // while gravity is on and one body is drawn.
    QLineSeries* GravitationalSeries() const { return m_gravitational; }
    QValueAxis* EnergyAxis() const { return m_energyAxis; }
    QLogValueAxis* LogEnergyAxis() const { return m_logEnergyAxis; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws m_samples (and m_comparedSamples) on the current axes.
    void Replot();
    // One body's curves or two bodies' totals, with the legend's names.
    void ShowComparison(const std::optional<CSession::ComparisonInfo>& comparison);

    CSession& m_session;
    std::uint64_t m_revision = 0;
    std::vector<EnergySample> m_samples;
    std::uint64_t m_comparedRevision = 0;
    std::vector<EnergySample> m_comparedSamples;
    std::optional<CSession::ComparisonInfo> m_comparison;
    QTimer m_timer;
    QChart* m_chart = nullptr;
    QLineSeries* m_kinetic = nullptr;
    QLineSeries* m_spring = nullptr;
    QLineSeries* m_total = nullptr;
    QLineSeries* m_comparedTotal = nullptr;
    QLineSeries* m_gravitational = nullptr;
    bool m_sized = false; // the first showing's height was set
    QValueAxis* m_timeAxis = nullptr;
    QValueAxis* m_energyAxis = nullptr;
    QLogValueAxis* m_logEnergyAxis = nullptr;
    QCheckBox* m_logarithmic = nullptr;
};

// Creates the panel for the frame, docked at the bottom and hidden; F9 and
// its toggle action show and hide it.
CEnergyPanel* AddEnergyPanel(QMainWindow& frame, CSession& session);
