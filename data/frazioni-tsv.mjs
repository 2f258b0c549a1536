// The committed table of localities, frazioni.tsv: its columns, the rules that placed each
// locality, and its reading and writing. The derivation (frazioni.mjs) writes it; the tables'
// scripts (comuni-cap.mjs, localita.mjs) read it.

import { parseComuniList } from "./script-io.mjs";

export const Header = ["codice", "nome", "sigla", "cap", "regola"];

// How a locality's comune was found.
export const Rules = {
    fusione: "a merged comune's place: the comune it went into (comuni-nomi.tsv)",
    unico: "the one comune of its province with its CAP",
    nome: "of the comuni sharing its CAP, the one whose name its own begins with",
    confine: "of the comuni sharing its CAP, the one whose boundary holds it",
    proprio: "a CAP of its own: the comune whose boundary holds it",
};

export const Patterns = {
    codice: /^[0-9]{6}$/,
    sigla: /^[A-Z]{2}$/,
    cap: /^[0-9]{5}$/,
    regola: new RegExp(`^(${Object.keys(Rules).join("|")})$`),
};

export function tsvText(localities) {
    const lines = [Header.join("\t")];
    for (const l of localities) {
        lines.push(Header.map((field) => l[field]).join("\t"));
    }
    return lines.join("\n") + "\n";
}

// The localities of frazioni.tsv, each checked; `codici` are the ISTAT codes of the current list,
// which every locality must belong to.
export function parseLocalities(text, codici) {
    return parseComuniList(text, {
        header: Header, patterns: Patterns, codici, what: "the localities",
        file: "frazioni.tsv",
    });
}
