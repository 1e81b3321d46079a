#include "NeedleEventCaller.h"

#include "NeedleObject.h"
#include "SpikeScript.h"
#include "platform/scene/SceneObject.h"

void NeedleEventCaller::describe(platform::ComponentTypeBuilder<NeedleEventCaller>& t) {
    t.operation("NeedleResetCaller", &NeedleEventCaller::NeedleResetCaller);
}

void NeedleEventCaller::NeedleResetCaller() {
    for (NeedleObject* needle : object().getComponentsInChildren<NeedleObject>())
        needle->resetNeedle();
    // A spike that killed once would otherwise stay harmless for every later try of the stage.
    for (SpikeScript* spike : object().getComponentsInChildren<SpikeScript>()) spike->resetSpike();
}
