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
    return data ? data->dataSetting.starsOfFirstStages(NumberOfStage - 1) : 0;
}

// The stage buttons' unlock rule lives with the stage select; this only reads the total.
void StageLimitor::StarChecker() {
    [[maybe_unused]] const int total = starsBefore();
}
