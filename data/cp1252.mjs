// The text of every ZIPLO table: cp1252 names in upper case, and the order tables sort them
// in. The table scripts share it, so a name is written the same way in every table.

// cp1252 bytes 0x80-0x9F; the rest of the code page is Latin-1.
const HighCp1252 = [
    0x20ac, 0, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017d, 0, 0, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc,
    0x2122, 0x0161, 0x203a, 0x0153, 0, 0x017e, 0x0178,
];
const Cp1252ByCodePoint = new Map();
for (let b = 0; b < 256; ++b) {
    const cp = b >= 0x80 && b < 0xa0 ? HighCp1252[b - 0x80] : b;
    if (cp !== 0 || b === 0) {
        Cp1252ByCodePoint.set(cp, b);
    }
}

// Letters that have no decomposition into a base letter and a mark.
const NoDecomposition = new Map(
    Object.entries({
        Ł: "L", ł: "l", Đ: "D", đ: "d", Ħ: "H", ħ: "h", ı: "i", Ŀ: "L", ŀ: "l", Ŧ: "T", ŧ: "t",
        Ə: "E", ə: "e", Ɲ: "N", "\u2010": "-", "\u2011": "-", "\u2212": "-", "\u00a0": " ",
        "\u2032": "'", "\u02bc": "'",
    }),
);

// One character (a whole code point) in cp1252: its own byte, or the bytes of its nearest
// form, or "?" when nothing near exists. `exact` tells which.
function charToCp1252(ch) {
    const own = Cp1252ByCodePoint.get(ch.codePointAt(0));
    if (own !== undefined) {
        return { bytes: [own], exact: true };
    }
    const near = NoDecomposition.get(ch) ?? ch.normalize("NFD");
    const bytes = [];
    for (const part of near) {
        const b = Cp1252ByCodePoint.get(part.codePointAt(0));
        if (b !== undefined) {
            bytes.push(b);
        }
        // Combining marks and anything else without a cp1252 form are dropped.
    }
    return { bytes: bytes.length > 0 ? bytes : [0x3f], exact: false };
}

// A Unicode string in cp1252; `approximated` counts the characters that took their nearest
// form.
export function toCp1252(text) {
    const bytes = [];
    let approximated = 0;
    for (const ch of text.normalize("NFC")) {
        const r = charToCp1252(ch);
        bytes.push(...r.bytes);
        approximated += r.exact ? 0 : 1;
    }
    return { bytes: Buffer.from(bytes), approximated };
}

// Accented capitals fold to their plain letter so that FORLÌ sorts beside FORLI, not behind
// every other FORL... name.
const SortFold = (() => {
    const fold = new Uint8Array(256);
    for (let b = 0; b < 256; ++b) {
        fold[b] = b;
    }
    const groups = {
        A: "ÀÁÂÃÄÅ", C: "Ç", E: "ÈÉÊË", I: "ÌÍÎÏ", N: "Ñ", O: "ÒÓÔÕÖØ", U: "ÙÚÛÜ", Y: "ÝŸ",
        S: "Š", Z: "Ž",
    };
    for (const [plain, accented] of Object.entries(groups)) {
        for (const ch of accented) {
            fold[Cp1252ByCodePoint.get(ch.codePointAt(0))] = plain.charCodeAt(0);
        }
    }
    return fold;
})();

// Orders cp1252 names: by their letters with accents folded, then by their exact bytes.
export function compareNames(a, b) {
    const n = Math.min(a.length, b.length);
    for (let i = 0; i < n; ++i) {
        const d = SortFold[a[i]] - SortFold[b[i]];
        if (d !== 0) {
            return d;
        }
    }
    return a.length - b.length || Buffer.compare(a, b);
}

// A comune's name as every table writes it: spaces folded, upper case, cp1252.
export function tableName(nome) {
    return toCp1252(nome.trim().replace(/\s+/g, " ").toUpperCase());
}

// tableName's bytes as a string, one character a byte: names that the tables write alike are
// equal, so it keys maps and sets.
export function nameKey(nome) {
    return tableName(nome).bytes.toString("latin1");
}

// A name's letters and digits in plain upper case and nothing else, as the programs' name key
// compares names: "Rico'" and "RICÒ", "Sant'Angelo" and "SANT ANGELO" are alike.
export function letterKey(nome) {
    return nome.normalize("NFD").replace(/\p{M}/gu, "").toUpperCase().replace(/[^A-Z0-9]/g, "");
}

// Orders plain fields (codes, provinces, CAPs) by their characters; a missing one is empty.
export const compareText = (a = "", b = "") => (a < b ? -1 : a > b ? 1 : 0);
