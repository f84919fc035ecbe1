#!/usr/bin/env bash
# Checks that every include in src/ runs one way down: the engine knows nothing above it, the
# platform knows only the engine, the game's folders include only themselves and the folders
# below them in one order, and no game folder includes the platform or the program. The few
# includes that still run against the order are listed below by file; an entry that is no longer
# needed is an error too, so the list only shrinks.
set -euo pipefail
cd "$(dirname "$0")/.."

# The game's folders, lowest first; each may include itself and those before it. The rules end
# with `player`; the view (ui, presentation, frontend) stands above them all.
order="core services account meta flow actors effects levelgen enemies player ui presentation frontend"

# file, then the folder it may include against the order.
exceptions=$(cat <<'EOF'
src/actors/abilities/collider_checker.h effects
src/actors/abilities/cone_attacks.cpp enemies
src/actors/abilities/cone_attacks.cpp player
src/actors/abilities/dashes.cpp enemies
src/actors/abilities/dashes.cpp player
src/actors/abilities/player_ability.cpp player
src/actors/abilities/player_ability.h effects
src/actors/abilities/spawn_abilities.cpp player
src/actors/abilities/taunt_dummy_actor.cpp enemies
src/actors/actions/spawn_prop_action.cpp player
src/actors/actions/unarmed_attacks.cpp enemies
src/actors/actions/unarmed_attacks.cpp player
src/actors/actions/unarmed_attacks.h effects
src/actors/core/actor.cpp effects
src/actors/core/actor.cpp enemies
src/actors/core/actor.cpp player
src/actors/core/actor_actions.cpp player
src/actors/core/actor_death.cpp enemies
src/actors/core/actor_death.cpp player
src/actors/core/actor_effects.cpp effects
src/actors/core/actor_targeting.cpp effects
src/actors/core/actor_targeting.cpp enemies
src/actors/core/actor_targeting.cpp player
src/actors/core/actor_update.cpp effects
src/actors/core/actor_update.cpp enemies
src/actors/core/actor_update.cpp player
src/actors/core/actor_visuals.cpp effects
src/effects/auras/aura_effects.cpp enemies
src/effects/auras/aura_effects.cpp player
src/effects/auras/periodic_explosion_effect.cpp enemies
src/effects/hits/hit_effects.cpp enemies
src/effects/hits/hit_effects.cpp player
src/effects/pickups/pickup_object.cpp player
src/effects/powerups/grenade_throw.cpp enemies
src/effects/powerups/powerup.cpp player
src/effects/spawning/spawn_effects.cpp levelgen
src/effects/spawning/spawn_effects.cpp player
src/effects/stats/stat_effects.cpp enemies
src/effects/stats/stat_effects.cpp player
src/effects/stats/stats_effect.cpp player
src/effects/status/status_effects.cpp enemies
src/effects/status/status_effects.cpp player
src/enemies/actions/projectile_actions.cpp player
src/enemies/events/stage_objectives.cpp player
src/enemies/stage_director.cpp player
src/enemies/steered_actor.cpp player
src/enemies/zombie_controller.cpp player
src/enemies/zombie_death.cpp player
src/enemies/zombie_kinds.cpp player
src/flow/camera/camera_follower.cpp actors
src/flow/level/ambient_animals.cpp player
src/flow/level/hazards/ground_hazard.cpp actors
src/flow/level/hazards/ground_hazard.cpp effects
src/flow/level/hazards/ground_hazard.cpp enemies
src/flow/level/hazards/ground_hazard.h actors
src/flow/level/hazards/shootable_prop.cpp effects
src/flow/level/hazards/shootable_prop.cpp enemies
src/flow/level/hazards/shootable_prop.h actors
src/flow/level/interactables/interactable_object.cpp player
src/flow/level/interactables/level_triggers.cpp actors
src/flow/level/interactables/level_triggers.cpp player
src/flow/level/interactables/loot_chest.cpp effects
src/flow/level/interactables/loot_chest.cpp player
src/flow/level/level_ender.cpp actors
src/flow/level/level_ender.cpp player
src/flow/level/tile_barriers.cpp levelgen
src/flow/level/tile_barriers.cpp player
src/flow/level/tile_barriers.h actors
src/flow/manager/game_manager.cpp actors
src/flow/manager/game_manager.cpp effects
src/flow/manager/game_manager.cpp levelgen
src/flow/manager/game_manager.cpp player
src/flow/manager/game_manager_scene.cpp actors
src/flow/manager/game_manager_scene.cpp levelgen
src/flow/manager/game_manager_scene.cpp player
src/flow/manager/game_registry.cpp effects
src/flow/manager/game_registry.cpp levelgen
src/flow/manager/run_life.cpp levelgen
src/flow/manager/stage_flow.cpp actors
src/flow/manager/stage_flow.cpp enemies
src/flow/manager/stage_flow.cpp levelgen
src/flow/manager/stage_flow.cpp player
src/flow/manager/world_component.cpp levelgen
src/flow/session/data_rules.cpp actors
src/flow/session/data_rules.cpp effects
src/flow/session/data_rules.cpp player
src/flow/session/play_session.cpp effects
src/flow/session/play_session.cpp enemies
src/flow/session/play_session.cpp player
src/flow/session/play_session_perks.cpp actors
src/flow/session/play_session_perks.cpp player
src/flow/session/play_session_save.cpp player
src/flow/session/play_session_stage.cpp effects
src/flow/session/play_session_stage.cpp enemies
src/flow/session/play_session_stage.cpp levelgen
src/flow/session/play_session_stage.cpp player
src/flow/session/play_session_weapons.cpp levelgen
src/flow/session/play_session_weapons.cpp player
src/flow/session/session_weapon.cpp player
src/flow/startup/game_scenes.cpp frontend
src/flow/state_hash.cpp actors
src/levelgen/level_tile.cpp enemies
src/levelgen/resource_spawners.cpp enemies
src/levelgen/room_generator.cpp enemies
src/levelgen/script/content_commands.cpp enemies
src/levelgen/stage_tasks.cpp enemies
src/levelgen/tile_descriptor.cpp enemies
src/levelgen/world_report.cpp enemies
src/presentation/feedback/scene_screens.cpp frontend
src/presentation/hud/main_hud.cpp frontend
src/ui/items/item_panel.cpp presentation
EOF
)

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' src --include='*.h' --include='*.cpp' |
    awk -v order="$order" -v exceptions="$exceptions" '
    BEGIN {
        n = split(order, folders, " ")
        known["engine"] = known["platform"] = known["app"] = 1
        for (i = 1; i <= n; i++) known[folders[i]] = 1
        ok["engine", "engine"] = 1
        ok["platform", "engine"] = ok["platform", "platform"] = 1
        for (f in known) if (f != "app") ok["app", f] = 1
        ok["app", "app"] = 1
        for (i = 1; i <= n; i++) {
            ok[folders[i], "engine"] = 1
            for (j = 1; j <= i; j++) ok[folders[i], folders[j]] = 1
        }
        count = split(exceptions, lines, "\n")
        for (i = 1; i <= count; i++) {
            if (lines[i] == "") continue
            split(lines[i], entry, " ")
            allowed[entry[1], entry[2]] = 1
        }
    }
    {
        split($0, parts, ":"); file = parts[1]; line = parts[2]
        split(file, path, "/"); folder = path[2]
        if (path[3] == "" || folder ~ /\.(h|cpp)$/) next
        target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
        if (!(target in known)) next
        if (!(folder in known)) {
            print file ": the folder \x27" folder "\x27 has no place in the layer order of tools/check_layers.sh" > "/dev/stderr"
            faults++; next
        }
        if ((folder, target) in ok) next
        if ((file, target) in allowed) { used[file, target] = 1; next }
        print file ":" line ": src/" folder " may not include src/" target " (see docs/architecture.md)" > "/dev/stderr"
        faults++
    }
    END {
        for (key in allowed)
            if (!(key in used)) {
                split(key, entry, SUBSEP)
                print "tools/check_layers.sh: " entry[1] " no longer includes src/" entry[2] "; take it off the list of exceptions" > "/dev/stderr"
                faults++
            }
        if (faults) { print "check_layers: " faults " fault(s) in the layer order" > "/dev/stderr"; exit 1 }
        print "check_layers: every include runs one way down, but for the listed exceptions"
    }'
