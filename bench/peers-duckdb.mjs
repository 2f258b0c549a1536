// The peer job of bench/peers in DuckDB: the list read, each row's comune (upper-cased) joined to
// the comuni and their CAPs, a missing CAP filled where the comune has one, whether the given CAP
// is among the comune's, the rows written back in their order.
//   node peers-duckdb.mjs THREADS COMUNI-CAP.txt LIST.csv OUT.csv
import { DuckDBInstance } from '@duckdb/node-api';

const [threads, comuni, list, out] = process.argv.slice(2);
const quote = (s) => `'${s.replaceAll("'", "''")}'`;
const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
const db = await instance.connect();
await db.run(`
  CREATE TABLE comuni AS
  SELECT name, flatten(list(string_split(caps, ' '))) AS caps
  FROM read_csv(${quote(comuni)}, delim = '\t', header = false, quote = '', escape = '',
                all_varchar = true, encoding = 'latin-1',
                columns = {'name': 'VARCHAR', 'caps': 'VARCHAR', 'prov': 'VARCHAR',
                           'istat': 'VARCHAR'})
  GROUP BY name`);
await db.run(`
  COPY (
    SELECT l.* EXCLUDE (rn),
           CASE WHEN coalesce(trim(l."CAP"), '') = '' AND len(c.caps) = 1 THEN c.caps[1]
                ELSE l."CAP" END AS "CAP ZIPLO",
           CASE WHEN c.caps IS NULL THEN 'comune sconosciuto'
                WHEN list_contains(c.caps, trim(l."CAP")) THEN 'ok'
                WHEN coalesce(trim(l."CAP"), '') = '' AND len(c.caps) = 1 THEN 'completato'
                WHEN coalesce(trim(l."CAP"), '') = '' THEN 'via richiesta'
                ELSE 'diverso' END AS "Esito"
    FROM (SELECT *, row_number() OVER () AS rn
          FROM read_csv(${quote(list)}, delim = ';', header = true, all_varchar = true,
                        encoding = 'latin-1')) l
    LEFT JOIN comuni c ON c.name = upper(trim(l."Comune"))
    ORDER BY rn
  ) TO ${quote(out)} (FORMAT csv, DELIMITER ';', HEADER true)`);
db.closeSync();
