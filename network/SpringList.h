#pragma once

#include <cstddef>
#include <vector>

class CNode;
class CSpring;

// A node's springs in order of attachment, each listed once per end. Read
// like a vector (size, index, iterate); changed only by the node and the mesh
// (ConnectTo, DetachSprings, BuildLattice), which keep the topology version
// of the node's storage right.
class SpringList {
public:
    using const_iterator = std::vector<CSpring*>::const_iterator;

    std::size_t size() const { return m_springs.size(); }
    bool empty() const { return m_springs.empty(); }
    CSpring* operator[](std::size_t i) const { return m_springs[i]; }
    CSpring* front() const { return m_springs.front(); }
    CSpring* back() const { return m_springs.back(); }
    const_iterator begin() const { return m_springs.begin(); }
    const_iterator end() const { return m_springs.end(); }

private:
    friend class CNode;
    friend class CMesh;
    std::vector<CSpring*> m_springs;
};

// The signs of a node's springs, in step with its SpringList: +1 where the
// node is the spring's first end, -1 where it is the second. Read from the
// springs themselves, so the two lists cannot disagree.
class SpringSignList {
public:
    explicit SpringSignList(const CNode& node) : m_node(&node) {}
    SpringSignList(const SpringSignList&) = delete;
    SpringSignList& operator=(const SpringSignList&) = delete;

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    float operator[](std::size_t i) const;
    float front() const { return (*this)[0]; }
    float back() const { return (*this)[size() - 1]; }

private:
    const CNode* m_node;
};
