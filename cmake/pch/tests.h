// The shared header set of the test programs: the common one, the file helpers and GoogleTest.
#include "common.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
