#pragma once

#include "session/Session.h"

// Makes every command submitted while it lives one gesture of the session's
// history (CSession::BeginGesture and EndGesture): a menu command, a dialog's
// changes, a scalpel stroke. Window thread.
class CGestureGroup {
public:
    explicit CGestureGroup(CSession& session) : m_session(session) { m_session.BeginGesture(); }
    ~CGestureGroup() { m_session.EndGesture(); }
    CGestureGroup(const CGestureGroup&) = delete;
    CGestureGroup& operator=(const CGestureGroup&) = delete;

private:
    CSession& m_session;
};
