// The comuni-cap.txt, comuni-nomi.txt and comuni-localita.txt that the build places beside the
// program, read as the checker reads them: cp1252 rows of four TAB-separated fields, CR LF.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { compareNames } from "../../data/cp1252.mjs";

const programDir = process.env.ZIPLO_PROGRAM_DIR;

// The rows of a table: its fields as cp1252 text, each field a latin1 string.
function readTable(name) {
    assert.ok(programDir, "ZIPLO_PROGRAM_DIR names the program's directory");
    const bytes = readFileSync(join(programDir, name));
    const text = bytes.toString("latin1");
    assert.ok(text.endsWith("\r\n"), `${name} ends its last row`);
    const lines = text.slice(0, -2).split("\r\n");
    for (const line of lines) {
        assert.equal(line.split("\t").length, 4, `${name}: ${line}`);
        assert.ok(!line.includes("\n") && !line.includes("\r"), `${name}: ${line}`);
    }
    return lines.map((line) => line.split("\t"));
}

const caps = readTable("comuni-cap.txt");
const names = readTable("comuni-nomi.txt");
const places = readTable("comuni-localita.txt");
const capsOf = (nome) => caps.filter((r) => r[0] === nome);
const namesOf = (nome) => names.filter((r) => r[0] === nome).map((r) => r.slice(1));

test("comuni-cap.txt holds every comune once, sorted like localita.txt", () => {
    assert.equal(caps.length, 7896);
    assert.equal(new Set(caps.map((r) => r[3])).size, 7896);
    for (let i = 1; i < caps.length; ++i) {
        const a = Buffer.from(caps[i - 1][0], "latin1");
        const b = Buffer.from(caps[i][0], "latin1");
        const order = compareNames(a, b) || (caps[i - 1][2] < caps[i][2] ? -1 : 1);
        assert.ok(order < 0, `${caps[i - 1][0]} before ${caps[i][0]}`);
    }
    for (const [nome, list, prov, istat] of caps) {
        const each = list.split(" ");
        assert.ok(each.every((cap) => /^[0-9]{5}$/.test(cap)), `${nome}: ${list}`);
        assert.deepEqual(each, [...new Set(each)].sort(), `${nome}: ascending, once each`);
        assert.match(prov, /^[A-Z]{2}$/);
        assert.match(istat, /^[0-9]{6}$/);
    }
});

test("a city has every CAP of its own, not the generic code", () => {
    const roma = [];
    for (let n = 118; n <= 199; ++n) {
        roma.push(String(n).padStart(5, "0"));
    }
    assert.deepEqual(capsOf("ROMA"), [["ROMA", roma.join(" "), "RM", "058091"]]);
    assert.equal(roma.length, 82);
    assert.ok(!capsOf("MILANO")[0][1].includes("20100"));
});

test("merged comuni bring their CAPs, checked against their territory", () => {
    const setteville = capsOf("SETTEVILLE");
    assert.equal(setteville.length, 1);
    assert.deepEqual(setteville[0][1].split(" "), ["32031", "32038"]); // Alano di Piave's 32031
    assert.equal(setteville[0][3], "025075");
    // Pordenone's former code in Udine is another comune's today: nothing joined from it.
    assert.deepEqual(capsOf("PORDENONE"), [["PORDENONE", "33170", "PN", "093033"]]);
});

test("comuni-nomi.txt leads other names to today's comune", () => {
    assert.deepEqual(namesOf("ROSSANO"), [["078157", "CS", "fusione"]]);
    assert.deepEqual(namesOf("CORIGLIANO CALABRO"), [["078157", "CS", "fusione"]]);
    assert.deepEqual(capsOf("CORIGLIANO-ROSSANO").map((r) => r[3]), ["078157"]);
    assert.deepEqual(namesOf("MERAN"), [["021051", "BZ", "lingua"], ["021051", "TN", "precedente"]]);
    assert.deepEqual(capsOf("MERANO").map((r) => r[3]), ["021051"]);
    assert.deepEqual(namesOf("CALLIANO"), [
        ["005014", "AL", "precedente"],
        ["005014", "AT", "precedente"],
    ]);
    assert.deepEqual(capsOf("CALLIANO MONFERRATO").map((r) => r[3]), ["005014"]);
    assert.deepEqual(capsOf("CALLIANO").map((r) => r[2]), ["TN"]); // the other Calliano
    assert.deepEqual(namesOf("QUERO"), [["025075", "BL", "fusione"]]);
    assert.deepEqual(namesOf("ALANO DI PIAVE"), [["025075", "BL", "fusione"]]);
    assert.deepEqual(namesOf("POPOLI"), [["068033", "AQ", "precedente"], ["068033", "PE", "precedente"]]);
    assert.deepEqual(namesOf("SALURN AN DER WEINSTRASSE"), [["021076", "BZ", "lingua"]]);
    assert.deepEqual(namesOf("SGONICO"), [["032005", "TS", "lingua"]]);
    assert.deepEqual(namesOf("ZGONIK"), [["032005", "TS", "lingua"]]);
    assert.deepEqual(namesOf("DUINO AURISINA"), [["032001", "TS", "lingua"]]);
    assert.deepEqual(namesOf("DEVIN NABRE\x8eINA"), [["032001", "TS", "lingua"]]);
    assert.deepEqual(namesOf("SOVIZZO"), []); // today's own name
    assert.deepEqual(namesOf("CORIGLIANO"), []); // a hyphen of one language does not split
});

test("comuni merged since 2014 lead to today's comune", () => {
    const cases = [
        ["TRIVERO", "096088", "BI"], ["MOSSO", "096088", "BI"], // Valdilana
        ["FORNO DI ZOLDO", "025073", "BL"], ["ZOLDO ALTO", "025073", "BL"], // Val di Zoldo
        ["FARRA D'ALPAGO", "025072", "BL"], ["PUOS D'ALPAGO", "025072", "BL"], // Alpago
        ["RIVA VALDOBBIA", "002002", "VC"], // Alagna Valsesia
        ["ALICE SUPERIORE", "001317", "TO"], // Val di Chy
        ["FORMIGNANA", "038030", "FE"], // Tresignana
        ["TAIO", "022230", "TN"], ["COREDO", "022230", "TN"], // Predaia
        ["BREZ", "022253", "TN"], ["CLOZ", "022253", "TN"], ["REV\xd2", "022253", "TN"], // Novella
        ["FONDO", "022252", "TN"], ["CASTELFONDO", "022252", "TN"], // Borgo d'Anaunia
        ["SERRUNGARINA", "041069", "PU"], ["SALTARA", "041069", "PU"], // Colli al Metauro
        ["ALBAREDO ARNABOLDI", "018026", "PV"], // Campospinoso Albaredo, since the archive
    ];
    for (const [nome, istat, prov] of cases) {
        assert.deepEqual(namesOf(nome).filter((n) => n[1] === prov), [[istat, prov, "fusione"]], nome);
    }
});

test("comuni-localita.txt leads every locality to a comune, with CAPs of its province", () => {
    const comuni = new Map(caps.map((r) => [r[3], { prov: r[2], caps: r[1].split(" ") }]));
    // The first three digits of the CAPs of each province, and the province of each CAP.
    const heads = new Map();
    const provOf = new Map();
    for (const { prov, caps: list } of comuni.values()) {
        for (const cap of list) {
            heads.set(prov, (heads.get(prov) ?? new Set()).add(cap.slice(0, 3)));
            provOf.set(cap, (provOf.get(cap) ?? new Set()).add(prov));
        }
    }
    assert.ok(places.length > 8000, `${places.length} localities`);
    for (const [nome, capList, prov, istat] of places) {
        const comune = comuni.get(istat);
        assert.ok(comune, `${nome}: ${istat}`);
        assert.equal(prov, comune.prov, nome);
        for (const cap of capList.split(" ")) {
            assert.match(cap, /^[0-9]{5}$/, nome);
            // No CAP of another province, and none outside its province's own ranges.
            assert.ok(!provOf.has(cap) || provOf.get(cap).has(prov), `${nome} ${cap} ${prov}`);
            assert.ok(heads.get(prov).has(cap.slice(0, 3)), `${nome} ${cap} ${prov}`);
        }
    }
    const placesOf = (nome) => places.filter((r) => r[0] === nome).map((r) => r.slice(1));
    assert.deepEqual(placesOf("CAMIGLIATELLO SILANO"), [["87052", "CS", "078143"]]);
    assert.deepEqual(placesOf("MILANO MARITTIMA"), [["48015", "RA", "039007"]]);
    assert.deepEqual(placesOf("PAGANICA"), [["67100", "AQ", "066049"]]);
    for (let i = 1; i < places.length; ++i) {
        const order = compareNames(Buffer.from(places[i - 1][0], "latin1"), Buffer.from(places[i][0], "latin1"));
        assert.ok(order <= 0, `${places[i - 1][0]} before ${places[i][0]}`);
    }
});

test("every name of comuni-nomi.txt leads to a comune of comuni-cap.txt", () => {
    const codes = new Set(caps.map((r) => r[3]));
    const kinds = { lingua: 0, precedente: 0, fusione: 0 };
    for (const [nome, istat, prov, kind] of names) {
        assert.ok(codes.has(istat), `${nome}: ${istat}`);
        assert.match(prov, /^[A-Z]{2}$/);
        kinds[kind] += 1;
    }
    assert.deepEqual(kinds, { lingua: 139, precedente: 3379, fusione: 1301 });
    for (let i = 1; i < names.length; ++i) {
        const order = compareNames(Buffer.from(names[i - 1][0], "latin1"), Buffer.from(names[i][0], "latin1"));
        assert.ok(order <= 0, `${names[i - 1][0]} before ${names[i][0]}`);
    }
});
