// The standard headers nearly every file of ours includes, compiled once per build and shared by
// every target with the same flags (see morlinta_use_pch). Standard library only: a project
// header here would rebuild everything at each change and hide missing includes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
