#pragma once

#include "app/dialogs/ParameterDlg.h"
#include "render/view/SceneView.h"
#include "session/Session.h"

// The session's parameter set as the parameter dialog edits it (read under
// the lock, written as a command::SetParameters), with the view's node size.
ParameterStore SessionParameters(CSession& session, CSceneView& view);
