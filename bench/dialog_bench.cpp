// The dialogs' cost: three dialogs stacked with the shade over a list of 50 rows, drawn anew each
// frame. Google Benchmark reports the main thread's time (CPU) beside the wall time.
#include "screen_bench.h"

#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/gui/interface.h"
#include "platform/window.h"
#include "ui/dialogs/dialog_manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using bench::kFrame;

// Builds the screen that `DrawDialogs` measures: a scroll list first, then the dialog manager and
// its three dialogs. The constructor also runs the scene for a while, and the benchmark then
// changes one text, steps the application and draws offscreen in each timed round. `changing` is
// the link between the two, the message text of the last dialog shown.
struct DialogBench : bench::Screen {
    engine::Ref<engine::UiText> changing;

    DialogBench() : Screen() {
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "list");
        auto list = engine::MakeScrollList(canvas->Find("safe"), "rows", 10);
        list->GetNode()->GetComponent<engine::RectTransform>()->Stretch();
        for (int i = 0; i < 50; ++i)
            engine::MakeListRow(list->content->GetNode(), "row" + std::to_string(i),
                                "Row " + std::to_string(i), "Supplies crate");
        engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
        game::DialogManager::ShowMessage("First", "The lowest of three dialogs.");
        game::DialogManager::ShowQuestion("Second", "The middle one.");
        auto top = game::DialogManager::ShowMessage("Third", "The topmost, its text changing every frame.");
        changing = top->messageText;
        // Sixty steps before any timing keep the start of the dialogs out of the figures.
        for (int i = 0; i < 60; ++i)
            app->Step(kFrame);
    }
};

void DrawDialogs(benchmark::State& state) {
    DialogBench bench;
    // One draw ahead of the loop, so that work done only on the first draw is not measured.
    bench.ui->DrawOffscreen(540, 960);
    int frame = 0;
    for (auto _ : state) {
        // Differs from the text of the frame before, so it cannot simply be kept. The number wraps
        // at 100, which holds it to two digits: frame 100 shows "Frame 0" again.
        bench.changing->text = "Frame " + std::to_string(frame++ % 100);
        bench.app->Step(kFrame);
        bench.ui->DrawOffscreen(540, 960);
    }
}
BENCHMARK(DrawDialogs)->Name("DrawUI/Dialogs")->Unit(benchmark::kMillisecond);

}  // namespace
