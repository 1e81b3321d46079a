#include "StageLimitor.h"

#include "DataManager.h"
#include "platform/ui/UiButton.h"

void StageLimitor::describe(platform::ComponentTypeBuilder<StageLimitor>& t) {
    t.field("StarCountNeeded", &StageLimitor::StarCountNeeded);
    t.field("NumberOfStage", &StageLimitor::NumberOfStage);
    t.field("SpecialCount", &StageLimitor::SpecialCount);
    t.field("OnFrame", &StageLimitor::OnFrame);
    t.operation("StarChecker", &StageLimitor::StarChecker);
}

int StageLimitor::starsBefore() const {
    const DataManager* data = DataManager::Instance();
    if (!data) return 0;
    const std::vector<int>& stars = data->dataSetting.stageStarCount;
    int total = 0;
    for (int i = 0; i < NumberOfStage - 1 && i < int(stars.size()); ++i) total += stars[i];
    return total;
}

// The stage buttons' unlock rule lives with the stage select; this only reads the total.
void StageLimitor::StarChecker() {
    [[maybe_unused]] const int total = starsBefore();
}
