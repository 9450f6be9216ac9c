#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "mission/script/Script.h"
#include "tests/script/TestHostFunctions.h"
#include "tests/support/TestSupport.h"

namespace scripttest {

// A folder of its own as working directory, the test host functions, and an
// exit hook that records the status and returns, so that a fatal script
// error can be watched in the test's own process.
class ScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { addTestHostFunctions(); }
    void SetUp() override {
        exits().clear();
        Script::setExitHook([](int status) { exits().push_back(status); });
    }
    void TearDown() override { Script::setExitHook(nullptr); }

    static std::vector<int>& exits() {
        static std::vector<int> statuses;
        return statuses;
    }

    // Writes the script file t.lua.
    void write(const std::string& text) { testsupport::writeFile("t.lua", text); }

    // The global table tableName as the game collects it, by name.
    static std::map<std::string, Variable> collect(Script& script, const std::string& tableName = "probe") {
        std::vector<Variable> list;
        script.collectSavedVars(tableName, list);
        std::map<std::string, Variable> byName;
        for (const Variable& v : list) byName[v.getName()] = v;
        return byName;
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
};

}  // namespace scripttest
