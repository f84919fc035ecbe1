/*
 * Makes one pass over the game and folds what it meets into a running hash: scene name, run,
 * wallet, then the actors under each root node. Each step mixes into the result of the one before,
 * so the order of the Add calls matters, and adding, dropping or moving one changes the number. A
 * missing run or an uninitialised account is skipped and leaves no mark.
 */
#include "flow/state_hash.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"

#include <cmath>
#include <string_view>

namespace game {

namespace {

/// 64-bit FNV-1a, fed field by field.
class Fingerprint {
public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes)
            hash = (hash ^ c) * 1099511628211ull;
        // The length closes each string, so neighbours cannot run together: "ab" then "c" feeds
        // different input from "a" then "bc".
        Add(std::int64_t{static_cast<std::int64_t>(bytes.size())});
    }
    void Add(std::int64_t value) {
        // Shifting takes the lowest byte first, whatever the machine's own byte order.
        for (int i = 0; i < 8; ++i)
            hash = (hash ^ static_cast<unsigned char>(value >> (8 * i))) * 1099511628211ull;
    }
    /// To the centimetre, so that the last bits of a sum do not decide it.
    void Add(float value) { Add(static_cast<std::int64_t>(std::lround(value * 100.0f))); }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 1469598103934665603ull;
};

}  // namespace

std::uint64_t StateHash() {
    Fingerprint print;
    if (!engine::Application::Exists()) return print.Value();
    engine::Scene& scene = engine::Application::Current().ActiveScene();
    print.Add(scene.Name());
    if (const PlaySession* session = CurrentRun::Get()) {
        // The stage's own counts are not part of the stored run.
        for (std::int64_t value : {session->StageKills, session->StageDukats, session->StageGems})
            print.Add(value);
        Json run = session->SerializeToJSON();
        run.erase("sessionID");
        run.erase("realTotalPlayTime");
        print.Add(run.dump());
    }
    if (Account::IsAccountInitialized()) print.Add(Account::MyAccount().Wallet->ToJson().dump());
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        const auto root = scene.Root(i);
        if (!root) continue;
        for (const auto& actor : root->GetComponentsInChildren<Actor>()) {
            print.Add(actor->uniqueTag);
            print.Add(std::int64_t{static_cast<int>(actor->GetTeam())});
            print.Add(std::int64_t{actor->Health});
            print.Add(std::int64_t{actor->MaxHealth()});
            // Each flag has a bit of its own, so no two combinations collide: alive and burning
            // gives 1 + 2 = 3.
            print.Add(std::int64_t{(actor->Alive() ? 1 : 0) | (actor->IsOnFire() ? 2 : 0) |
                                   (actor->IsFrozen() ? 4 : 0) | (actor->IsPerformingAction() ? 8 : 0) |
                                   (actor->IsInPain() ? 16 : 0)});
            const glm::vec3& at = actor->GroundPosition();
            print.Add(at.x);
            print.Add(at.z);
            print.Add(actor->Owner().WorldPosition().y);
        }
    }
    return print.Value();
}

}  // namespace game
