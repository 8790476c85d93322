// Where the Linux memory cap's cgroup goes, from the texts of /proc/self/mountinfo and
// /proc/self/cgroup, so that tests can feed them fixtures.
#pragma once

#include <string>

struct MemoryHierarchy {
    std::string mount;  // where it is mounted; empty when there is none
    bool v1 = false;
    std::string path;  // the process's group inside it
};

// The v1 hierarchy with the memory controller where there is one (it holds the memory even on a
// system that also mounts v2), else the v2 hierarchy.
MemoryHierarchy FindMemoryHierarchy(const std::string &mountinfo, const std::string &procSelfCgroup);

// The folder in which the process's own group is made. v1 nests it in the process's group, whose
// limits then still bind; v2 lets only a group without processes of its own hand the memory
// controller on, so there it is a sibling of the process's group (a child of the root at the top).
std::string OwnGroupParent(const MemoryHierarchy &hierarchy);
