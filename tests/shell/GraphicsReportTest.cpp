/*
 * Runs reportGraphicsCapabilities over four sets of GlCapabilities flags and compares its whole
 * output with an expected text. The output is a "Graphics:" line naming vendor and renderer, then
 * one line per capability, each with its own wording for found and not found. The expected strings
 * must match exactly, spacing included.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/GraphicsReport.h"

namespace {

struct ReportCase {
    const char* name;
    GlCapabilities caps;
    const char* expected;
};

// Sets every flag the report covers, so each capability line takes its "found" form.
GlCapabilities all() {
    GlCapabilities caps;
    caps.pointParameters = caps.pointSprites = caps.generateMipmap = true;
    caps.textureCompression = caps.s3tc = caps.anisotropicFilter = true;
    caps.swapControl = caps.cubeMap = true;
    return caps;
}

// Compression with cube mapping but without S3TC: the S3TC line appears in its "No" form.
GlCapabilities compressionWithoutS3tc() {
    GlCapabilities caps;
    caps.textureCompression = true;
    caps.cubeMap = true;
    return caps;
}

// S3TC without compression: the report leaves out the S3TC line altogether, giving eight lines
// instead of nine, and point sprites shows up as found.
GlCapabilities s3tcWithoutCompression() {
    GlCapabilities caps;
    caps.s3tc = true;
    caps.pointSprites = true;
    return caps;
}

class GraphicsReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(GraphicsReportTest, PrintsOneLinePerCapability) {
    std::ostringstream out;
    // Vendor and renderer are fixed strings, so only the flags change the lines after the first.
    reportGraphicsCapabilities(out, "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", GetParam().caps);
    EXPECT_EQ(out.str(), GetParam().expected);
}

// The last argument names each instantiation after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    FlagSets, GraphicsReportTest,
    ::testing::Values(
        ReportCase{"Everything", all(),
                   "Graphics: Mesa llvmpipe (LLVM 15.0.6, 256 bits)\n"
                   "point parameters extension found\n"
                   "point sprites extension found\n"
                   "Generate mipmap found\n"
                   "Texture compression found\n"
                   "S3TC texture compression found\n"
                   "Anisotropic texture filtering found\n"
                   "Swap control found\n"
                   "Cube mapping found\n"},
        ReportCase{"Nothing", GlCapabilities{},
                   "Graphics: Mesa llvmpipe (LLVM 15.0.6, 256 bits)\n"
                   "no point parameters\n"
                   "no point sprites\n"
                   "Generate mipmap not found\n"
                   "No texture compression found\n"
                   "Anisotropic texture filtering  not found\n"
                   "Swap control not found\n"
                   "No cube mapping found\n"},
        ReportCase{"CompressionWithoutS3tc", compressionWithoutS3tc(),
                   "Graphics: Mesa llvmpipe (LLVM 15.0.6, 256 bits)\n"
                   "no point parameters\n"
                   "no point sprites\n"
                   "Generate mipmap not found\n"
                   "Texture compression found\n"
                   "No S3TC texture compression found\n"
                   "Anisotropic texture filtering  not found\n"
                   "Swap control not found\n"
                   "Cube mapping found\n"},
        // S3TC is only asked about when there is compression at all.
        ReportCase{"S3tcWithoutCompression", s3tcWithoutCompression(),
                   "Graphics: Mesa llvmpipe (LLVM 15.0.6, 256 bits)\n"
                   "no point parameters\n"
                   "point sprites extension found\n"
                   "Generate mipmap not found\n"
                   "No texture compression found\n"
                   "Anisotropic texture filtering  not found\n"
                   "Swap control not found\n"
                   "No cube mapping found\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

}  // namespace
