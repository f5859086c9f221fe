/*
 * Connects the parameter dialog's store to the session and the view through lambdas that hold both
 * by reference, so both must outlive the store.
 */
#include "app/SessionParameters.h"

#include <optional>

ParameterStore SessionParameters(CSession& session, CSceneView& view) {
    return {
        [&session] { return session.CurrentParameters(); },
        [&session](const SimulationParameters& p) { session.Submit(command::SetParameters{p}); },
        [&view] { return view.NodeSize(); },
        [&view](float size) { view.SetNodeSize(size); },
        [&session] {
            // Without a body the answer is false.
            const std::optional<CSession::BodyInfo> body = session.Body();
            return body && body->keepsConstants;
        },
        [&view] { return view.GrabRadius(); },
        [&view](float radius) { view.SetGrabRadius(radius); }};
}
