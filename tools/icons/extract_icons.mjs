// Writes the icons that content names, out of npm's @iconify-json/game-icons set (CC BY 3.0), as
// one SVG file each, white so that the interface can tint them.
// Usage: node extract_icons.mjs ICONS_JSON CONTENT_DIR OUT_DIR
import fs from "node:fs";
import path from "node:path";

const [iconsFile, contentDir, outDir] = process.argv.slice(2);
if (!iconsFile || !contentDir || !outDir) {
    console.error("usage: extract_icons.mjs ICONS_JSON CONTENT_DIR OUT_DIR");
    process.exit(2);
}
if (!fs.existsSync(iconsFile)) {
    console.error(`icons: ${iconsFile} is missing; run tools/setup.sh`);
    process.exit(1);
}
const set = JSON.parse(fs.readFileSync(iconsFile, "utf8"));

function* contentFiles(folder) {
    for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
        const full = path.join(folder, entry.name);
        if (entry.isDirectory()) yield* contentFiles(full);
        else if (entry.name.endsWith(".json")) yield full;
    }
}

// Content is JSON with comments, so the names are found by their form: "icon": "name",
// "icons": ["name", ...] (a list of plain names), and any text "icons/name".
const named = new Map();
const keyed = /"icon"\s*:\s*"([^"]*)"|"icons"\s*:\s*\[([^\]{]*)\]/g;
const prefixed = /"icons\/([^"]+)"/g;
for (const file of contentFiles(contentDir)) {
    const text = fs.readFileSync(file, "utf8");
    const found = [];
    for (const match of text.matchAll(keyed)) {
        if (match[1] !== undefined) found.push(match[1]);
        else for (const name of match[2].matchAll(/"([^"]*)"/g)) found.push(name[1]);
    }
    for (const match of text.matchAll(prefixed)) found.push(match[1]);
    for (const name of found) {
        const icon = name.replace(/^icons\//, "");
        if (icon && !named.has(icon)) named.set(icon, path.relative(contentDir, file));
    }
}

// Names that the set lacks are reported, not fatal: the game shows a logged error where one
// is drawn, and content that is still being written does not stop everyone's build.
const missing = [];
const extracted = [];
fs.mkdirSync(outDir, {recursive: true});
for (const [name, file] of named) {
    let icon = set.icons[name];
    if (!icon && set.aliases && set.aliases[name]) icon = set.icons[set.aliases[name].parent];
    if (!icon) {
        missing.push(`${file}: ${name}`);
        continue;
    }
    extracted.push(name);
    const width = icon.width ?? set.width ?? 512;
    const height = icon.height ?? set.height ?? 512;
    const body = icon.body.replaceAll("currentColor", "#ffffff");
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
                `viewBox="0 0 ${width} ${height}">${body}</svg>\n`;
    const target = path.join(outDir, `${name}.svg`);
    if (!fs.existsSync(target) || fs.readFileSync(target, "utf8") !== svg) fs.writeFileSync(target, svg);
}
if (missing.length)
    console.warn(`icons: ${missing.length} names in content are not game-icons names: ${missing.slice(0, 5).join(", ")}` +
                 (missing.length > 5 ? ", ..." : ""));
fs.writeFileSync(path.join(outDir, ".stamp"), extracted.sort().join("\n") + "\n");
