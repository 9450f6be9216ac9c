/*
 * Scans the working directory for campaign files when made, shows each campaign's name as a panel
 * line, and records the file behind the name accepted with OK. files_ and names_ run in parallel,
 * with index i of each belonging to the same campaign; onLine and onButton rely on that.
 */
#include "shell/dialogs/CampaignChooser.h"

#include <algorithm>
#include <filesystem>

#include "mission/Campaign.h"

namespace {

const std::string kSuffix = ".campaign.xml";

bool isCampaignFile(const std::string& name) {
    // True when the name ends with the suffix. The size check keeps the compare offset from going
    // below zero, and ".campaign.xml" alone also matches.
    return name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

CampaignChooser::CampaignChooser() {
    scanCampaigns();
    setTitle("Choose a Campaign");
    setButtonText("OK");
    const int count = static_cast<int>(names_.size());
    setLineCount(count);
    for (int i = 0; i < count; ++i) setLine(names_[static_cast<size_t>(i)], i);
}

void CampaignChooser::scanCampaigns() {
    files_.clear();
    names_.clear();
    // One pass of the folder; the order of a folder listing is arbitrary.
    std::error_code error;
    // Any error ends the loop quietly, so an unreadable folder leaves the list empty or partial.
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The regular-file check leaves out folders and other entries with that ending.
        if (isCampaignFile(name) && it->is_regular_file(error)) files_.push_back(name);
    }
    // Sorting fixes the order; names_ follows it because it is filled afterward.
    std::sort(files_.begin(), files_.end());
    // Each file is parsed to read its campaign name, so every scan reads every campaign.
    for (const std::string& file : files_) names_.push_back(Campaign(file).getName());
}

void CampaignChooser::onLine(int index) {
    Panel::onLine(index);
    if (index >= 0 && index < static_cast<int>(names_.size())) setStatus(names_[static_cast<size_t>(index)]);
}

void CampaignChooser::onButton() {
    Panel::onButton();
    const std::string name = getStatus();
    if (name.empty()) return;
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) chosenFile_ = files_[i];
    setStatus("");
    chosen_ = true;
}

void CampaignChooser::onBack() {
    Panel::onBack();
    setStatus("");
    chosen_ = false;
}
