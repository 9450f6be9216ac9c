#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

class ship;

namespace shipfiletest {

// A box mesh of half-size h with one texture, as ".mesh.bin" bytes.
std::string boxMeshBin(float h, const std::string& texture);
// A 2 by 2 grey 24-bit BMP.
std::string smallBmp();

// A temporary working folder with "box.mesh.bin", "t.bmp" and a weapons
// file whose id 0 is a gun and id 1 a missile launcher. Tears down every
// cache it filled and puts the unit factors back.
class ShipFileTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "<shipfile ...>" + body + "</shipfile>" under name.
    void writeShip(const std::string& name, const std::string& body,
                   const std::string& shipAttributes = "name=\"Test\" image=\"t.bmp\" mass=\"5\" hitpoints=\"40\"");
    std::unique_ptr<ship> build(const std::string& name);
    std::string file(const std::string& name) const { return dir_->file(name); }

    std::unique_ptr<testsupport::TempDir> dir_;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
};

}  // namespace shipfiletest
