# Replaces control-name literals by the generated constants. Usage: replace.py ROOT [--dry] files...
import re,os,sys,collections
sys.path.insert(0,os.path.dirname(os.path.abspath(__file__)))
from scan import literals
ROOT=sys.argv[1]; args=sys.argv[2:]
dry='--dry' in args; args=[a for a in args if a!='--dry']
gen=open(os.path.join(ROOT,'build/generated/controls/FormDesigns.h')).read()
forms={};cur=None
for line in gen.splitlines():
    m=re.match(r'inline constexpr ControlDesign k(\w+)\[\] = \{',line)
    if m: cur=m.group(1); forms[cur]=[]; continue
    m=re.match(r'\s+\{"(\w+)", "(\w+)"',line)
    if m and cur: forms[cur].append(m.group(1))
    if line.startswith('};'): cur=None
formclass={f:ns[0] for f,ns in forms.items()}
byname=collections.defaultdict(list)
for f,ns in forms.items():
    for n in ns[1:]: byname[n].append(f)
# (file suffix, name) or file suffix -> form for names on several forms
OVERRIDES=eval(open(os.path.join(os.path.dirname(os.path.abspath(__file__)),'overrides.py')).read()) if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)),'overrides.py')) else {}
report=[]
for path in args:
    t=open(path,encoding='latin-1').read()
    lits=[(s,e,v) for s,e,v in literals(t) if v in byname]
    if not lits: continue
    # which forms this file's unambiguous names belong to
    hint=collections.Counter(byname[v][0] for s,e,v in lits if len(byname[v])==1)
    first=t.find('namespace vpm'); last=t.rfind('// namespace vpm')
    out=[];pos=0;used=set()
    rel=os.path.relpath(path,ROOT)
    for s,e,v in lits:
        if t[max(0,s-15):s].endswith('QStringLiteral('): continue
        cands=byname[v]
        line=t.count('\n',0,s)+1
        if len(cands)==1: form=cands[0]
        else:
            form=OVERRIDES.get((rel,line)) or OVERRIDES.get((rel,v)) or OVERRIDES.get(rel)
            if form is None:
                # a window named on this line or the lines just before it
                ctx=t[t.rfind('\n',0,max(0,t.rfind('\n',0,t.rfind('\n',0,s)))) : t.find('\n',e)]
                found=[]
                for alias,f in re.findall(r'(\w+) = "frm(\w+)"',t):
                    if f=='VelloranProjectManager': f='Main'
                    for m in re.finditer(r'\b'+alias+r'\b',ctx):
                        if f in cands: found.append((m.start(),f))
                for m in re.finditer(r'forms::k(\w+)|\bfrm(\w+)|\b(Object|Static|Options)\(\)',ctx):
                    f=m.group(1) or m.group(2) or {'Object':'ObjectSoundOptions','Static':'StaticSoundOptions','Options':'SoundOptions'}[m.group(3)]
                    if f=='VelloranProjectManager': f='Main'
                    if f in cands: found.append((m.start(),f))
                if found: form=max(found)[1]
            if form is None:
                ranked=[c for c,_ in hint.most_common() if c in cands]
                if len(ranked)>=1 and (len(ranked)==1 or hint[ranked[0]]>hint[ranked[1]]): form=ranked[0]
            if form is None or form not in cands:
                report.append(f'{rel}:{line}: {v} ambiguous {cands} hint {dict(hint)}'); continue
            report.append(f'{rel}:{line}: {v} -> {form}')
        inside = first!=-1 and first<s and (last==-1 or s<last)
        ns='ctl::' if inside else 'vpm::ctl::'
        out.append(t[pos:s]); out.append(f'{ns}{form}::{v}'); pos=e; used.add(form)
    out.append(t[pos:]); nt=''.join(out)
    if used and not dry:
        incs=[f'#include "controls/{f}.h"' for f in sorted(used) if f'"controls/{f}.h"' not in nt]
        lines=nt.split('\n')
        idx=max((i for i,l in enumerate(lines) if l.startswith('#include "')),default=None)
        if idx is None:
            idx=max((i for i,l in enumerate(lines) if l.startswith('#include')),default=0)
            incs=['']+incs
        lines[idx+1:idx+1]=incs
        nt='\n'.join(lines)
        open(path,'w',encoding='latin-1').write(nt)
print('\n'.join(report))
