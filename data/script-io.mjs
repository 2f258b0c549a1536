// What the data scripts share: their error class, reading an input file, their command line
// of `--name value` pairs, writing an output file whole or not at all, and naming the comuni
// a report counts.

import { mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";

// A fault in the input: the script reports it and exits with 1.
export class DataError extends Error {}

// The text of the file at `path` turned into data by `parse`; a file that cannot be read or
// parsed becomes a DataError naming it.
export function readInput(path, parse) {
    let text;
    try {
        text = readFileSync(path, "utf8");
    } catch (e) {
        throw new DataError(`cannot read ${path}: ${e.message}`);
    }
    try {
        return parse(text);
    } catch (e) {
        throw e instanceof DataError ? new DataError(`${path}: ${e.message}`)
                                     : new DataError(`cannot read ${path}: ${e.message}`);
    }
}

// The values of `--name value` pairs for the given names, every one required, and for the
// optional ones (null when not given); null (after printing `usage`) when a name is unknown,
// lacks its value or a required one is missing.
export function parseOptions(argv, names, usage, optional = []) {
    const args = Object.fromEntries([...names, ...optional].map((name) => [name, null]));
    for (let i = 0; i < argv.length; ++i) {
        const key = argv[i].replace(/^--/, "");
        if (!(key in args) || i + 1 >= argv.length) {
            console.error(usage);
            return null;
        }
        args[key] = argv[++i];
    }
    if (names.some((name) => !args[name])) {
        console.error(usage);
        return null;
    }
    return args;
}

// Writes `bytes` to `path` through a temporary file beside it that is then renamed over it, so
// a failed run leaves the old file whole and no temporary file behind.
export function writeAtomically(path, bytes) {
    mkdirSync(dirname(path), { recursive: true });
    const temporary = join(dirname(path), `.${basename(path)}.${process.pid}.tmp`);
    try {
        writeFileSync(temporary, bytes);
        renameSync(temporary, path);
    } catch (e) {
        rmSync(temporary, { force: true });
        throw new DataError(`cannot write ${path}: ${e.message}`);
    }
}

// The names a report counts, in brackets after the count; nothing when there are none.
export function listed(names) {
    return names.length ? ` (${names.join(", ")})` : "";
}
