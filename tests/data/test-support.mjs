// Helpers the data scripts' tests share.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// A function that runs its body in a fresh directory under the system's temporary directory,
// named from `prefix`, and removes the directory with everything in it whatever the body does.
export function tempDirRunner(prefix) {
    return (body) => {
        const dir = mkdtempSync(join(tmpdir(), prefix));
        try {
            return body(dir);
        } finally {
            rmSync(dir, { recursive: true, force: true });
        }
    };
}

// The bytes of a table row written as cp1252 text: each character one byte.
export const cp1252 = (text) => Buffer.from(text, "latin1");
