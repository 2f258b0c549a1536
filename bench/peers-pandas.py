# The peer job of bench/peers in pandas: the list read, each row's comune (upper-cased) joined to
# the comuni and their CAPs, a missing CAP filled where the comune has one, whether the given CAP
# is among the comune's, the rows written back in their order.
#   python3 peers-pandas.py COMUNI-CAP.txt LIST.csv OUT.csv
import csv
import sys

import numpy as np
import pandas as pd

comuni_path, list_path, out_path = sys.argv[1:4]
comuni = pd.read_csv(comuni_path, sep="\t", header=None, names=["name", "caps", "prov", "istat"],
                     dtype=str, encoding="cp1252", quoting=csv.QUOTE_NONE, keep_default_na=False)
comuni["caps"] = comuni["caps"].str.split(" ")
caps_by_name = comuni.groupby("name")["caps"].sum()

rows = pd.read_csv(list_path, sep=";", dtype=str, encoding="cp1252", keep_default_na=False)
given = rows["CAP"].str.strip()
caps = rows["Comune"].str.strip().str.upper().map(caps_by_name)
known = caps.notna()
one = caps.str.len() == 1
fill = given.eq("") & known & one
each = caps[known].explode()
held = (each == given.reindex(each.index)).groupby(level=0).any().reindex(rows.index,
                                                                         fill_value=False)
rows["CAP ZIPLO"] = np.where(fill, caps.str[0], rows["CAP"])
rows["Esito"] = np.select([~known, held, fill, given.eq("")],
                          ["comune sconosciuto", "ok", "completato", "via richiesta"], "diverso")
rows.to_csv(out_path, sep=";", index=False, encoding="cp1252", lineterminator="\r\n")
