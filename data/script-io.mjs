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

// Where each of `columns` ({ key: header text }) stands in a CSV header: { key: index }. Throws
// DataError when one is missing; `what` names the file.
export function findColumns(header, columns, what) {
    const at = {};
    for (const [key, column] of Object.entries(columns)) {
        at[key] = header.indexOf(column);
        if (at[key] < 0) {
            throw new DataError(`${what} has no column ${column}`);
        }
    }
    return at;
}

// The records of a list derived for the comuni of today (comuni-nomi.tsv, frazioni.tsv): a
// header line of `header`'s columns, then one TAB-separated line a record, each field matching
// its pattern, a name in `nome` and a comune of today (one of `codici`) in `codice`. Throws
// DataError naming the line; `what` names the list, `file` the file to rebuild.
export function parseComuniList(text, { header, patterns, codici, what, file }) {
    const lines = text.replace(/^\uFEFF/, "").split(/\r?\n/);
    if (lines[0] !== header.join("\t")) {
        throw new DataError(`${what} does not start with the line "${header.join("\t")}"`);
    }
    const records = [];
    lines.slice(1).forEach((line, i) => {
        if (line === "") {
            return;
        }
        const where = `line ${i + 2} of ${what}`;
        const f = line.split("\t");
        if (f.length !== header.length) {
            throw new DataError(`${where} has ${f.length} fields instead of ${header.length}`);
        }
        const r = Object.fromEntries(header.map((field, j) => [field, f[j]]));
        for (const [field, pattern] of Object.entries(patterns)) {
            if (!pattern.test(r[field])) {
                throw new DataError(`${where} (${r.nome}) has no valid "${field}"`);
            }
        }
        if (r.nome.trim() === "") {
            throw new DataError(`${where} has no name`);
        }
        if (!codici.has(r.codice)) {
            throw new DataError(
                `${where} (${r.nome}) names ${r.codice}, not a comune of the current list: ` +
                    `${file} needs rebuilding`,
            );
        }
        records.push(r);
    });
    return records;
}

// The names a report counts, in brackets after the count; nothing when there are none.
export function listed(names) {
    return names.length ? ` (${names.join(", ")})` : "";
}

// The records of a CSV text: "," separated, fields optionally in double quotes ("" inside).
export function parseCsv(text) {
    const records = [];
    let record = [];
    let field = "";
    let quoted = false;
    let i = text.charCodeAt(0) === 0xfeff ? 1 : 0;
    for (; i < text.length; ++i) {
        const ch = text[i];
        if (quoted) {
            if (ch === '"' && text[i + 1] === '"') {
                field += '"';
                ++i;
            } else if (ch === '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch === '"') {
            quoted = true;
        } else if (ch === ",") {
            record.push(field);
            field = "";
        } else if (ch === "\n" || ch === "\r") {
            if (ch === "\r" && text[i + 1] === "\n") {
                ++i;
            }
            record.push(field);
            records.push(record);
            record = [];
            field = "";
        } else {
            field += ch;
        }
    }
    if (quoted) {
        throw new DataError("a quoted field is not closed");
    }
    if (field !== "" || record.length > 0) {
        record.push(field);
        records.push(record);
    }
    return records;
}
