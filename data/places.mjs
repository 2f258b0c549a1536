// What the derived place tables share: GeoNames' list of Italian places with their CAPs and
// positions, the comuni's boundaries (ISTAT, as openpolis publishes them: one GeoJSON file per
// province), and the comune whose boundary holds a position.

import { readdirSync } from "node:fs";
import { join } from "node:path";

import { DataError, findColumns, parseCsv, readInput } from "./script-io.mjs";

const PlaceColumns = {
    cap: "zipcode",
    nome: "place",
    sigla: "province_code",
    lat: "latitude",
    lon: "longitude",
};

// GeoNames' places from the text of IT-postal.csv: { cap, nome, sigla, lat, lon, community,
// line }. Throws DataError naming a bad line.
export function parsePlaces(text) {
    const records = parseCsv(text);
    const header = records[0] ?? [];
    const at = findColumns(header, PlaceColumns, "the list of places");
    const community = header.indexOf("community_code");
    const places = [];
    records.slice(1).forEach((f, i) => {
        if (f.length === 1 && f[0] === "") {
            return;
        }
        const line = i + 2;
        if (f.length !== header.length) {
            throw new DataError(`line ${line} of the places has ${f.length} fields instead of ` +
                                `${header.length}`);
        }
        const p = {
            cap: f[at.cap].trim(),
            nome: f[at.nome].trim().replace(/\s+/g, " "),
            sigla: f[at.sigla].trim(),
            lat: Number(f[at.lat]),
            lon: Number(f[at.lon]),
            community: community < 0 ? "" : f[community].trim(), // its comune's code, seldom given
            line,
        };
        if (!/^[0-9]{5}$/.test(p.cap) || p.nome === "" || !/^[A-Z]{2}$/.test(p.sigla) ||
            !Number.isFinite(p.lat) || !Number.isFinite(p.lon) || f[at.lat].trim() === "" ||
            f[at.lon].trim() === "") {
            throw new DataError(`line ${line} of the places (${p.nome}) has a bad CAP, name, ` +
                                "province or position");
        }
        places.push(p);
    });
    return places;
}

// A boundary's rings as arrays of [lon, lat]; a polygon's first ring is its outline, the others
// its holes, and a point lies inside when an odd number of rings surround it.
function ringsOf(geometry) {
    if (geometry?.type === "Polygon") {
        return geometry.coordinates;
    }
    if (geometry?.type === "MultiPolygon") {
        return geometry.coordinates.flat();
    }
    return null;
}

function inRing(ring, lon, lat) {
    let inside = false;
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
        const [xi, yi] = ring[i];
        const [xj, yj] = ring[j];
        if (yi > lat !== yj > lat && lon < ((xj - xi) * (lat - yi)) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

// A boundary point as text: neighbouring boundaries give their shared points alike.
const pointKey = ([lon, lat]) => `${lon.toFixed(6)},${lat.toFixed(6)}`;

// Grid cells of this many degrees index the boundaries by their bounding boxes.
const Cell = 0.1;
const cellOf = (v) => Math.floor(v / Cell);

// The comuni's boundaries from one province's GeoJSON text: { codice, catasto, sigla, nome,
// rings, box }. Throws DataError when a feature lacks its code or shape.
export function parseBoundaries(text) {
    const collection = JSON.parse(text);
    if (collection?.type !== "FeatureCollection" || !Array.isArray(collection.features)) {
        throw new DataError("not a GeoJSON FeatureCollection");
    }
    return collection.features.map((f, i) => {
        const p = f?.properties ?? {};
        const rings = ringsOf(f?.geometry);
        if (!/^[0-9]{6}$/.test(p.com_istat_code ?? "") || !/^[A-Z]{2}$/.test(p.prov_acr ?? "") ||
            rings === null || rings.length === 0) {
            throw new DataError(`feature ${i + 1} (${p.name}) has no comune code, province or ` +
                                "polygon");
        }
        const box = [Infinity, Infinity, -Infinity, -Infinity];
        for (const ring of rings) {
            for (const [lon, lat] of ring) {
                box[0] = Math.min(box[0], lon);
                box[1] = Math.min(box[1], lat);
                box[2] = Math.max(box[2], lon);
                box[3] = Math.max(box[3], lat);
            }
        }
        return {
            codice: p.com_istat_code,
            catasto: p.com_catasto_code ?? "",
            sigla: p.prov_acr,
            nome: p.name ?? "",
            rings,
            box,
        };
    });
}

// Every boundary of the GeoJSON files in a folder.
export function readBoundaries(dir) {
    let files;
    try {
        files = readdirSync(dir).filter((f) => f.endsWith(".geojson")).sort();
    } catch (e) {
        throw new DataError(`cannot read ${dir}: ${e.message}`);
    }
    if (files.length === 0) {
        throw new DataError(`${dir} holds no .geojson file`);
    }
    return files.flatMap((f) => readInput(join(dir, f), parseBoundaries));
}

// Kilometres per degree of latitude, and of longitude at the equator: distances of a few
// kilometres, across one comune, need no more than a plane at the place's latitude.
const KmPerDegree = 111.2;

// How far a position lies outside a boundary, in kilometres: 0 inside it.
export function kmOutside(b, lat, lon) {
    let inside = false;
    for (const ring of b.rings) {
        inside = inRing(ring, lon, lat) !== inside;
    }
    if (inside) {
        return 0;
    }
    const kx = KmPerDegree * Math.cos((lat * Math.PI) / 180);
    const ky = KmPerDegree;
    let best = Infinity;
    for (const ring of b.rings) {
        for (let i = 1; i < ring.length; ++i) {
            const ax = (ring[i - 1][0] - lon) * kx;
            const ay = (ring[i - 1][1] - lat) * ky;
            const dx = (ring[i][0] - lon) * kx - ax;
            const dy = (ring[i][1] - lat) * ky - ay;
            const length = dx * dx + dy * dy;
            const t = length === 0 ? 0 : Math.max(0, Math.min(1, -(ax * dx + ay * dy) / length));
            best = Math.min(best, Math.hypot(ax + t * dx, ay + t * dy));
        }
    }
    return best;
}

// Finds the boundary that holds a position, through a grid over the boundaries' boxes.
export class BoundaryIndex {
    constructor(boundaries) {
        this.boundaries = boundaries;
        this.cells = new Map();
        boundaries.forEach((b, i) => {
            for (let x = cellOf(b.box[0]); x <= cellOf(b.box[2]); ++x) {
                for (let y = cellOf(b.box[1]); y <= cellOf(b.box[3]); ++y) {
                    const key = `${x},${y}`;
                    (this.cells.get(key) ?? this.cells.set(key, []).get(key)).push(i);
                }
            }
        });
    }

    // The boundary that holds the position, or null (at sea, abroad, or on no comune's ground).
    locate(lat, lon) {
        for (const i of this.cells.get(`${cellOf(lon)},${cellOf(lat)}`) ?? []) {
            const b = this.boundaries[i];
            if (lon < b.box[0] || lon > b.box[2] || lat < b.box[1] || lat > b.box[3]) {
                continue;
            }
            let inside = false;
            for (const ring of b.rings) {
                inside = inRing(ring, lon, lat) !== inside;
            }
            if (inside) {
                return b;
            }
        }
        return null;
    }

    // The boundary of a comune by its ISTAT code, or null.
    byCode(codice) {
        return this.boundaries.find((b) => b.codice === codice) ?? null;
    }

    // Whether two boundaries share a point: the comuni are neighbours.
    static touch(a, b) {
        const points = new Set(a.rings.flat().map(pointKey));
        return b.rings.some((ring) => ring.some((point) => points.has(pointKey(point))));
    }

    // Provinces whose comuni share a boundary point with a comune of another province: each
    // province's set of neighbours.
    neighbourProvinces() {
        const provincesAt = new Map();
        for (const b of this.boundaries) {
            for (const ring of b.rings) {
                for (const point of ring) {
                    const key = pointKey(point);
                    const at = provincesAt.get(key);
                    if (at === undefined) {
                        provincesAt.set(key, b.sigla);
                    } else if (at !== b.sigla && !at.includes(b.sigla)) {
                        provincesAt.set(key, `${at} ${b.sigla}`);
                    }
                }
            }
        }
        const neighbours = new Map();
        for (const at of provincesAt.values()) {
            const provinces = at.split(" ");
            for (const a of provinces) {
                for (const b of provinces) {
                    if (a !== b) {
                        (neighbours.get(a) ?? neighbours.set(a, new Set()).get(a)).add(b);
                    }
                }
            }
        }
        return neighbours;
    }
}
