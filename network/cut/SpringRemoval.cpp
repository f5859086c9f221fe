#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/storage/MeshStorage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// Drops the marked springs from one node's list, keeping the order of the
// others; the cursor stays on the entry it named (or on the end).
template <class Marked>
void DropMarked(std::vector<CSpring*>& list, std::size_t& cursor, const Marked& marked) {
    std::size_t kept = 0;
    std::size_t keptBeforeCursor = 0;
    for (std::size_t read = 0; read < list.size(); ++read) {
        if (marked(list[read])) {
            continue;
        }
        if (read < cursor) {
            ++keptBeforeCursor;
        }
        list[kept++] = list[read];
    }
    const bool cursorInside = cursor < list.size();
    list.resize(kept);
    cursor = cursorInside ? keptBeforeCursor : kept;
}
} // namespace

// Marks first, so that each end's list is cleaned once, however many of its
// springs go; then the springs are ended. The slot check keeps out springs of
// other storages and springs made on their own, which no list names.
std::int64_t CMesh::RemoveSprings(std::span<CSpring* const> springs) {
    if (!m_storage || springs.empty()) {
        return 0;
    }
    MeshStorage& storage = *m_storage;
    // The only steps that can fail come first and change nothing.
    std::vector<CSpring*> doomed;
    doomed.reserve(springs.size());
    std::vector<std::uint8_t> markedSlots(static_cast<std::size_t>(storage.SpringSlotLimit()), 0);
    for (CSpring* spring : springs) {
        const bool ours = spring != nullptr && spring->m_node1->Storage() == &storage &&
                          storage.SpringObject(spring->Slot()) == static_cast<void*>(spring);
        if (ours && markedSlots[static_cast<std::size_t>(spring->Slot())] == 0) {
            markedSlots[static_cast<std::size_t>(spring->Slot())] = 1;
            doomed.push_back(spring);
        }
    }
    if (doomed.empty()) {
        return 0;
    }
    // Every listed spring is in this storage (a spring joins one storage's nodes).
    const auto marked = [&](const CSpring* s) {
        return markedSlots[static_cast<std::size_t>(s->Slot())] != 0;
    };
    for (CSpring* spring : doomed) {
        for (CNode* end : {spring->m_node1, spring->m_node2}) {
            if (!end->m_detachMark) {
                end->m_detachMark = true;
                DropMarked(end->m_springs.m_springs, end->m_springCursor, marked);
            }
        }
    }
    for (CSpring* spring : doomed) {
        spring->m_node1->m_detachMark = false;
        spring->m_node2->m_detachMark = false;
    }
    for (CSpring* spring : doomed) {
        CSpring::Destroy(spring);
    }
    storage.TopologyChanged();
    return static_cast<std::int64_t>(doomed.size());
}
