import re,os,sys,collections,json
ROOT=sys.argv[1]
gen=open(os.path.join(ROOT,'build/generated/controls/FormDesigns.h')).read()
# form short -> names
forms={}
cur=None
for line in gen.splitlines():
    m=re.match(r'inline constexpr ControlDesign k(\w+)\[\] = \{',line)
    if m: cur=m.group(1); forms[cur]=[]; continue
    m=re.match(r'\s+\{"(\w+)", "(\w+)"',line)
    if m and cur: forms[cur].append(m.group(1))
    if line.startswith('};'): cur=None
byname=collections.defaultdict(list)
for f,ns in forms.items():
    for n in ns: byname[n].append(f)
def literals(text):
    # yields (start,end,value) of string literals outside comments
    i=0;n=len(text)
    while i<n:
        c=text[i]
        if text.startswith('//',i):
            j=text.find('\n',i); i=n if j<0 else j; continue
        if text.startswith('/*',i):
            j=text.find('*/',i); i=n if j<0 else j+2; continue
        if c=="'":
            j=i+1
            while j<n and text[j]!="'":
                j+=2 if text[j]=='\\' else 1
            i=j+1; continue
        if c=='R' and text.startswith('R"',i) and (i==0 or not (text[i-1].isalnum() or text[i-1]=='_')):
            m=re.match(r'R"([^(]*)\(',text[i:])
            end=text.find(')'+m.group(1)+'"',i)
            i=end+len(m.group(1))+2; continue
        if c=='"':
            j=i+1
            while j<n and text[j]!='"':
                j+=2 if text[j]=='\\' else 1
            yield (i,j+1,text[i+1:j]); i=j+1; continue
        i+=1
if __name__=='__main__':
    pat=re.compile(r'^(lbl|btn|chk|txt|msk|combo|lst|sld|vscrl|frame|Frame|Command|OKButton|CancelButton|List1|File1|FileList|MSFlexGrid1|Timer|Label|fList)')
    unknown=collections.Counter(); known=collections.Counter(); files=collections.Counter()
    for d in sys.argv[2:]:
        for dp,_,fs in os.walk(os.path.join(ROOT,d)):
            for fn in fs:
                if not fn.endswith(('.cpp','.h')): continue
                p=os.path.join(dp,fn); t=open(p,encoding='latin-1').read()
                for s,e,v in literals(t):
                    if v in byname: known[v]+=1; files[os.path.relpath(p,ROOT)]+=1
                    elif pat.match(v) and re.fullmatch(r'\w+',v): unknown[(v,os.path.relpath(p,ROOT))]+=1
    print('known places',sum(known.values()),'distinct',len(known))
    print('unknown name-like:',sorted(unknown.items()))
    print('ambiguous used:',sorted((k,byname[k]) for k in known if len(byname[k])>1))
